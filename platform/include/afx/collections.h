#pragma once
// Every collection of the framework: the templates and the typed arrays, lists and maps.

#include <afx/CArray.h>
#include <afx/CByteArray.h>
#include <afx/CDWordArray.h>
#include <afx/CList.h>
#include <afx/CMap.h>
#include <afx/CMapPtrToPtr.h>
#include <afx/CMapStringTo.h>
#include <afx/CMapWordToPtr.h>
#include <afx/CObArray.h>
#include <afx/CObList.h>
#include <afx/CPtrArray.h>
#include <afx/CPtrList.h>
#include <afx/CStringArray.h>
#include <afx/CStringList.h>
#include <afx/CUIntArray.h>
#include <afx/CWordArray.h>
