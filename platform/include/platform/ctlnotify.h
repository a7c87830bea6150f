#pragma once
// The notification codes every common control sends by WM_NOTIFY, and the placement styles the bars
// share: their one home for every common-control header.

#include <platform/messages.h>

#ifndef NM_FIRST
#define NM_FIRST 0
#endif
#ifndef NM_OUTOFMEMORY
#define NM_OUTOFMEMORY (-1)
#endif
#ifndef NM_CLICK
#define NM_CLICK (-2)
#endif
#ifndef NM_DBLCLK
#define NM_DBLCLK (-3)
#endif
#ifndef NM_RETURN
#define NM_RETURN (-4)
#endif
#ifndef NM_RCLICK
#define NM_RCLICK (-5)
#endif
#ifndef NM_RDBLCLK
#define NM_RDBLCLK (-6)
#endif
#ifndef NM_SETFOCUS
#define NM_SETFOCUS (-7)
#endif
#ifndef NM_KILLFOCUS
#define NM_KILLFOCUS (-8)
#endif
#ifndef NM_CUSTOMDRAW
#define NM_CUSTOMDRAW (-12)
#endif
#ifndef NM_HOVER
#define NM_HOVER (-13)
#endif

#ifndef CCS_TOP
#define CCS_TOP 0x00000001L
#endif
#ifndef CCS_NOMOVEY
#define CCS_NOMOVEY 0x00000002L
#endif
#ifndef CCS_BOTTOM
#define CCS_BOTTOM 0x00000003L
#endif
#ifndef CCS_NORESIZE
#define CCS_NORESIZE 0x00000004L
#endif
#ifndef CCS_NOPARENTALIGN
#define CCS_NOPARENTALIGN 0x00000008L
#endif
#ifndef CCS_ADJUSTABLE
#define CCS_ADJUSTABLE 0x00000020L
#endif
#ifndef CCS_NODIVIDER
#define CCS_NODIVIDER 0x00000040L
#endif
#ifndef CCS_VERT
#define CCS_VERT 0x00000080L
#endif
