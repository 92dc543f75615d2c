#pragma once
// Every online callback the core answers, in one place for every host: the account, opponent and tournament
// documents go to the online dialogs, the match texts and the service's verdict to the table.
#include "platform/PlatformNatives.h"

OnlineCallbacks appOnlineCallbacks();
