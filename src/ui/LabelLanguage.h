#pragma once
// Relabelling one label after a language switch: its localised text, and its font when the new language
// needs the device font (or no longer needs it).
#include "engine/EngineFwd.h"

// Sets the text of a label marked "appstr:" to that id's string; false for a null or unmarked label.
bool updateLanguageAppstr(engine::Label* label);

// The label itself when its font suits the current language, else a copy in the right font that has taken
// its place (and its markers) in the parent; the old label is gone then.
engine::Label* recreateLabel(engine::Label* label);
