#pragma once
// The standard controls of the window layer, registered as window classes when the layer loads;
// class names compare without regard to case, as all class names do.

#include <platform/ctlbutton.h>
#include <platform/ctlcombobox.h>
#include <platform/ctledit.h>
#include <platform/ctllistbox.h>
#include <platform/ctlownerdraw.h>
#include <platform/ctlscrollbar.h>
#include <platform/ctlstatic.h>
