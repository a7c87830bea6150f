// A library with a dialog template of its own, for the framework dialog tests' resource chain.
extern "C" const char* QuiltraDialogFixtureName()
{
    return "platform_afxdlg_fixture";
}
