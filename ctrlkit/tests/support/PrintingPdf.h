#pragma once
// The platform tests' PDF read-back (page count, text, pictures), shared rather than copied.
#include "../../../platform/tests/printing_pdf.h"
