#pragma once
// The platform tests' PDF read-back (the PDF tools' output), shared rather than copied.
#include "../../../platform/tests/printing_pdf.h"
