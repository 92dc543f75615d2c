/*
 * Refreshes one label for the current language in two independent steps. One replaces the text by
 * the id in the label's name, the other swaps the whole label when its kind of font differs from
 * what the profile asks for. Callers continue with the pointer that recreateLabel returns.
 */
#include "ui/LabelLanguage.h"

#include <string>

#include "app/CommonHelpers.h"
#include "app/GameApp.h"
#include "engine/Label.h"
#include "storage/Profile.h"
#include "ui/Label1.h"
#include "ui/NodeHelpers.h"

namespace {

// Digits and clock punctuation exist in every font, so a score or a time never needs rebuilding.
bool isNumbersOnly(const std::string& text) {
  // An empty text passes too, so recreateLabel keeps an empty label as it is.
  return text.find_first_not_of("0123456789 :/()-+.d") == std::string::npos;
}

}  // namespace

bool updateLanguageAppstr(engine::Label* label) {
  if (label == nullptr || label->getName().empty()) return false;
  if (label->getName().find("appstr:") == std::string::npos) return false;
  label->setString(GameApp::str(getLabelAppStrID(label)));
  return true;
}

engine::Label* recreateLabel(engine::Label* label) {
  if (label == nullptr) return nullptr;
  if (label->isSystemFont() == Profile::useSystemFont()) return label;
  const std::string fontFile = label->getFontConfig().fontFilePath;
  // Without a font file on record there is nothing to build the other kind of label from.
  if (fontFile.empty()) return label;
  if (isNumbersOnly(label->getString())) return label;

  engine::Label* fresh =
      createLabelWithTTF(label->getString(), fontFile, Label1::getFontSize(label), label->getDimensions(),
                         label->getHorizontalAlignment(), label->getVerticalAlignment());
  if (fresh == nullptr) return label;
  const int outline = Label1::getOutlineSize(label);
  // Skips both -1 and 0.
  if (outline > 0) fresh->setOutline(Label1::getOutlineColor(label), outline);
  // Wrapping and spacing decide the measured size, which the fitting markers were computed against.
  fresh->setMaxLineWidth(label->getMaxLineWidth());
  fresh->setLetterSpacing(label->getLetterSpacing());
  fresh->setBold(label->isBold());
  fresh->setUnderline(label->isUnderline());
  fresh->setTextColor(label->getTextColor());
  fresh->setOpacity(label->getOpacity());
  fresh->setVisible(label->isVisible());
  fresh->setRotation(label->getRotation());
  // Comes last, since everything above still reads the old label.
  replaceNodeKeepingLook(label, fresh);
  return fresh;
}
