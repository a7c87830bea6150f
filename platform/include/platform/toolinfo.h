#pragma once
// The record a window fills when asked which tool sits under a point: the tool-tip control's own.

#include <platform/ctltooltip.h>
