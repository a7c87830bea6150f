// The second library of the module-state test; it links the first, which is therefore loaded (and
// registers its resources) before it.
extern "C" const char* QuiltraStateLibraryA();

extern "C" const char* QuiltraStateLibraryB()
{
    return QuiltraStateLibraryA()[0] ? "platform_state_b" : "";
}
