#pragma once
// Fonts need the draw engine started. A formula laid out before anyone started it (a document read
// by a tool, a test) starts it once and keeps it for the life of the process.

namespace eqlayout {

bool EnsureDrawEngine();

} // namespace eqlayout
