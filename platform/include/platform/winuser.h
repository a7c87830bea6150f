#pragma once
// The whole window layer: messages and the loop, windows, input, cursors and the caret, painting, the
// multiple-document interface.

#include <platform/hooks.h>
#include <platform/input.h>
#include <platform/mdi.h>
#include <platform/messages.h>
#include <platform/paint.h>
#include <platform/rect.h>
#include <platform/window.h>
