/*
 * Defines the engine's destructor out of line, with the default behaviour.
 */
#include <qkernel/CQfmDrawEngine.h>

CQfmDrawEngine::~CQfmDrawEngine() = default;
