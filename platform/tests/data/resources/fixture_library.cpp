// A library with resources of its own, for the search-order test.
extern "C" const char* QuiltraResourceFixtureName()
{
    return "platform_resources_fixture";
}
