// The graphics library in one include: the drawing surface and its tools.
#pragma once

#include "platform/CRDib.h"
#include "platform/CRDibTools.h"
#include "platform/CRDibMonoAPI.h"
#include "platform/CPictraTools.h"
