// Identifiers of the framework wrapper tests' script.
#define IDR_AFXGDI_MENU 500
#define IDB_AFXGDI_STRIP 501
#define ID_AFXGDI_NEW 41001
#define ID_AFXGDI_OPEN 41002
#define ID_AFXGDI_QUIT 41003
#define ID_AFXGDI_ZOOM_IN 41010
#define ID_AFXGDI_ZOOM_OUT 41011
