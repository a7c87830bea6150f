// The first library of the module-state test.
extern "C" const char* QuiltraStateLibraryA()
{
    return "platform_state_a";
}
