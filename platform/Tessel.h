// Tessel: the base utility library - timers, window and thread message hooks,
// rectangle placement rules, element groups, strings and small helpers.
#pragma once

#include "platform/CRCmdTarget.h"
#include "platform/CRCommonAPI.h"
#include "platform/CRGroup.h"
#include "platform/CRLine.h"
#include "platform/CRLocalMessageHook.h"
#include "platform/CRMachineInfo.h"
#include "platform/CRPassCounter.h"
#include "platform/CRRange.h"
#include "platform/CRRearrangeChildWindow.h"
#include "platform/CRRearrangeRect.h"
#include "platform/CRRect.h"
#include "platform/CRString.h"
#include "platform/CRTimer.h"
#include "platform/CRUIntArray.h"
#include "platform/CRWindowMessageHook.h"
