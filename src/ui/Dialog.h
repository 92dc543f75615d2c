#pragma once
// A full-screen page put on the layer that opens it: it pauses the layers below, shows a title plate and a back
// button, and fills its body by kind. The class also holds the factories every screen builds its buttons,
// texts, frames, cards and progress bar with (DialogFactories.cpp).
#include <cstdint>
#include <string>

#include "engine/EngineFwd.h"
#include "engine/Menu.h"
#include "engine/Types.h"
#include "ui/Layer1.h"
#include "ui/TextId.h"

class MenuItemImageZoom2;
class ProgressBar3;

// The top byte is the kind; the dialog's layer type. Values missing from the list open an "ERROR" page.
enum DialogType : uint32_t {
  DLG_NONE = 0,
  DLG_INSTRUCTIONS = 0x01000000,
  DLG_BEST_RESULTS = 0x02000000,
  DLG_OPTIONS = 0x03000000,
  DLG_RULES = 0x04000000,
  DLG_ABOUT = 0x05000000,
  DLG_DIFFICULTY = 0x06000000,
  DLG_NEW_GAME = 0x07000000,
  DLG_GAME_OVER_SCORES = 0x08000000,
  DLG_LEAVE_REVIEW = 0x09000000,
  DLG_SEARCH_OPPONENT = 0x0D000000,
  DLG_MULTIPLAYER_MENU = 0x0E000000,
  DLG_MULTIPLAYER_RULES = 0x0F000000,
  DLG_MULTIPLAYER_LEADERBOARD = 0x10000000,
  DLG_MULTIPLAYER_DELETE_ACC = 0x11000000,
  DLG_MULTIPLAYER_REWARD = 0x12000000,
  DLG_NO_CONNECTION = 0x13000000,
  DLG_STATISTICS = 0x14000000,
  DLG_STATISTICS_RESET = 0x15000000,
};

// Button kinds of Dialog::createButton: pictures, cap insets, mirroring and label placement.
enum class ButtonKind : int {
  Dummy = -1,
  Main = 0,
  Back = 1,
  Right = 2,
  RightMirrored = 3,
  Title = 4,
  RightFlipped = 5,
  RightTurned = 6,
  ArrowUp = 7,
  ArrowDown = 8,
  ArrowLeft = 9,
  ArrowRight = 10,
  Frame = 11,
  Scroll = 12,
  Card = 13,
};

// Caption styles of Dialog::createButton: the font, and whether the caption has a shadow and an outline.
enum class LabelStyle : int {
  None = -1,
  Font = 0,
  System = 1,
  FontOutlined = 2,
  SystemOutlined = 3,
};

class Dialog : public Layer1 {
 public:
  // Tags the dialogs and the factories give their nodes.
  static constexpr int kTitleTag = 1009;
  static constexpr int kProgressBarTag = 1007;
  static constexpr int kDialogZOrder = 16;
  static constexpr int kCaptionZOrder = 12;
  static constexpr float kRemoveDelaySeconds = 0.05f;
  static constexpr const char* kDefaultFont = "fonts/Anton-Regular.ttf";
  static constexpr const char* kCardFont = "fonts/FreeSansBold.otf";
  // The online menu's account panel and the leaderboard's placeholder, found again by these tags.
  static constexpr int kAccountPanelTag = 1012;
  static constexpr int kLeaderboardPlaceholderTag = 1015;
  // Everything the leaderboard draws, so that a newer document replaces an older one.
  static constexpr int kLeaderboardRowTag = 1016;

  // Opening (Dialog.cpp)
  // Creates the dialog with the layer as delegate, adds it to the layer and shows it; null when it cannot be made.
  static Dialog* dlgShow(Layer1* layer, DialogType kind, int param = -1);
  // The layer name comes from the kind; null when the engine layer cannot be initialised.
  static Dialog* create(CommandDelegate* delegate, const std::string& name, DialogType kind, int param);
  // The height kept for the bottom buttons: 0.09 of crect in portrait, the banner in landscape.
  static float getBottomBannerHeight();

  // Lifecycle (Dialog.cpp)
  void show();
  // The dialog leaves the pause list at once and removes itself 0.05 s later.
  void hide();
  bool isDialogVisible() override { return visible; }
  // Rebuilds the whole page in the current orientation and language.
  void resize() override;
  void think(float dt) override;
  // Ignored (false) while hidden or while another dialog lies on top.
  bool command(CommandType type, MenuItemImageZoom* item) override;
  bool procLayer(ProcLayerType type, int value) override;
  void pause(bool paused) override;
  void callback(ActionType, int) override {}
  // Buttons are served by the menus; the page itself takes no touch, so it reaches the layers behind.
  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
  // Sets the caption of the layerMenu item with that tag to Layer1::getButtonText.
  void updateButton(CommandType type);
  // Forgets the saved game, saves the scores store and opens a fresh table.
  void new_game_reset();
  // Clears the statistics with the win and loss counters, closes the question and shows the zeros on the page
  // below it (screens/StatsDialog.cpp).
  void resetStatistics();
  // The newest visible dialog of the kind in the layer registry; null when none is open.
  static Dialog* findNewestDialog(DialogType kind);
  // Draws the current tournament's document in place of the placeholder (screens/OnlineDialogs.cpp).
  void setMultiplayerLeaderboard(const std::string& text);

  CommandDelegate* getDelegate() const { return delegate; }
  int getParam() const { return param; }
  DialogType getKind() const { return kind; }
  engine::NineSliceSprite* getBody() const { return body; }
  MenuItemImageZoom2* getBackButton() const { return backButton; }
  MenuItemImageZoom2* getTitlePlate() const { return titlePlate; }

  // Asked by the search dialog when the service reports a match state: true when the opponent it found is a
  // computer player (the match is then started). Set by the online game; unset means a person.
  static bool (*searchOpponentIsComputer)();
  // Asked once by the game-over dialog after an online game: sends the new rating to the platform, leaves the
  // match and answers the rating gain of a win, or -1 after a loss or a draw. The online dialogs' report unless a
  // test puts its own; unset, an online game ends as a single one does.
  static int (*onlineGameOverRatingGain)();

  // Factories (DialogFactories.cpp); all return autoreleased objects, null when the engine cannot make them.
  // textId 0 shows text; otherwise the localised string, marked so that a language switch relabels it.
  // A size axis > 0 is the wanted size (never below the picture's fixed borders), -2 follows the picture's
  // aspect, a height of -1 grows with the wrapped caption. fontScale <= 0 means 0.7.
  static MenuItemImageZoom2* createButton(int textId, const std::string& text, const engine::MenuCallback& callback,
                                          ButtonKind kind, engine::Size size, LabelStyle style, float fontScale = 0,
                                          bool underline = false);
  static MenuItemImageZoom2* createButtonMain(int textId, const std::string& text, const engine::MenuCallback& callback,
                                              int command);
  // Bottom right corner of the screen rectangle.
  static MenuItemImageZoom2* createButtonBack(int textId, const std::string& text, const engine::MenuCallback& callback,
                                              int command);
  // Bottom left corner of the screen rectangle.
  static MenuItemImageZoom2* createButtonApply(int textId, const std::string& text,
                                               const engine::MenuCallback& callback, int command);
  // Centred at the top of crect; the title plate (tag 1009) cannot be pressed.
  static MenuItemImageZoom2* createButtonHead(int textId, const std::string& text, const engine::MenuCallback& callback,
                                              int command);
  static MenuItemImageZoom2* createButtonFrame(int textId, const std::string& text,
                                               const engine::MenuCallback& callback, int command, engine::Size size);
  // Top right corner of crect; its two pictures swap on every press.
  static MenuItemImageZoom2* createButtonScroll(int textId, const std::string& text,
                                                const engine::MenuCallback& callback, int command);
  // Size 40 x fontScale, centred, wrapped at width when width > 0. An empty font means the default font;
  // "Arial" and "Arial Bold" are the system font. outlineScale <= 0 means 1.
  static engine::Label* createText(int textId, const std::string& text, engine::Color3B colour = {},
                                   float fontScale = 1, float width = 0, bool shadowAndOutline = false,
                                   bool bold = false, const std::string& font = std::string(),
                                   engine::Color4B outlineColour = engine::Color4B(0, 0, 0, 255),
                                   float outlineScale = 1, bool underline = false);
  // "frame.png" with 34-point borders; a size axis > 0 (at least 68) becomes the content size.
  static engine::NineSliceSprite* createFrame(engine::Size size);
  static engine::NineSliceSprite* createFrame(float width, float height);
  // A card face of CardSuits suit (1..4) and CardValues value (2..14); other values show no text.
  static MenuItemImageZoom2* createCard(int suit, int value, bool enabled, const engine::MenuCallback& callback,
                                        int tag);
  // The loading bar and turn timer: "bar_shape.png" filled with "bar_full.png".
  static ProgressBar3* createProgressBar(int unused = 0);

 protected:
  Dialog() = default;
  ~Dialog() override;

  using Layer1::init;
  bool init(CommandDelegate* opener, const std::string& name, DialogType type, int value);
  void initUI();

  // Bodies of the kinds: the single-player ones in screens/DialogCatalogue.cpp, the online ones in
  // screens/OnlineDialogs.cpp.
  void init_dlg_instructions();
  void init_dlg_best_results();
  void init_dlg_options();
  void init_dlg_rules();
  void init_dlg_about();
  void init_dlg_difficulty();
  void init_dlg_new_game();
  void init_dlg_game_over_scores();
  void init_dlg_leave_review();
  void init_dlg_search_opponent();
  void init_dlg_multiplayer();
  void init_dlg_multiplayer_rules();
  void init_dlg_multiplayer_leaderboard();
  void init_dlg_multiplayer_delete_account();
  void init_dlg_multiplayer_reward();
  void init_dlg_no_connection();
  // The statistics page and its reset question (screens/StatsDialog.cpp).
  void init_dlg_statistics();
  void init_dlg_statistics_reset();
  // The online menu's account panel after PROC_ACCOUNT, then the tournament reward check.
  void updateMultiplayerAccount();

  CommandDelegate* delegate = nullptr;
  int param = -1;
  bool visible = false;
  MenuItemImageZoom2* backButton = nullptr;
  MenuItemImageZoom2* titlePlate = nullptr;
  engine::NineSliceSprite* body = nullptr;
  DialogType kind = DLG_NONE;

 private:
  // Everything that depends on the kind, one row per kind.
  struct KindInfo {
    DialogType kind;
    // The layer name base.
    const char* name;
    // TEXT_NONE: no title plate, no back button.
    TextId titleTextId;
    TextId backTextId;
    // Fills the body; null for a kind without one.
    void (Dialog::*initBody)();
  };
  static const KindInfo kKinds[];
  static const KindInfo kUnknownKind;
  static const KindInfo& infoOf(DialogType kind);

  // Runs the kind's body function.
  void initBody();
  // Between hide and the removal: the page must not be rebuilt, or its removal would be dropped with the body.
  bool closing = false;
  // The game-over dialog's online result, settled when it first opens so that a rebuild sends nothing again.
  bool onlineResultSent = false;
  int onlineRatingGain = -1;
  // The search dialog asks the service once; a rebuild after a rotation must not start a second search.
  bool onlineSearchStarted = false;
};
