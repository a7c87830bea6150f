#include "CZevereApp.h"

#include <afx/CWinApp.h>

// The program's one application object.
CZevereApp theApp;

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
