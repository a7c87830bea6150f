#include <cstdio>

int main()
{
    std::fputs("Quiltra: the editor's windows are not built yet; there is nothing to show.\n", stdout);
    return 0;
}
