#pragma once
// The framework's core without windows: objects and run-time classes, exceptions, files and archives.

#include <afx/CArchive.h>
#include <afx/CException.h>
#include <afx/CFile.h>
#include <afx/CMemFile.h>
#include <afx/CObject.h>
