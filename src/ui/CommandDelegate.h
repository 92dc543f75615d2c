#pragma once
// Receiver of button commands: a dialog reports its buttons to the layer that opened it through this.
#include "ui/CommandType.h"

class MenuItemImageZoom;

// What a dialog reports besides its buttons; no kind is used yet.
enum ActionType : int { ACTION_NONE = 0 };

class CommandDelegate {
 public:
  virtual ~CommandDelegate() = default;

  // True when the command was handled.
  virtual bool command(CommandType type, MenuItemImageZoom* item) = 0;
  virtual void callback(ActionType, int) {}
};
