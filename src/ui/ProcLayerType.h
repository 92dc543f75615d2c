#pragma once
// Kinds of the layer messages broadcast over the layer registry; the int argument depends on the kind.
#include <cstdint>

enum ProcLayerType : int32_t {
  PROC_BACKGROUND = 0,
  PROC_FOREGROUND = 1,
  PROC_LANGUAGE = 5,
  PROC_REWARD_VERIFIED = 8,
  PROC_ONLINE_STARTED = 14,
  PROC_ONLINE_STATE = 15,
  PROC_ACCOUNT = 16,
  PROC_CONSENT_READY = 22,
};
