// Identifiers of the common control tests' script.
#define IDB_CTL_STRIP 700
#define IDS_CTL_TIP 701
#define IDS_CTL_LABEL 702
