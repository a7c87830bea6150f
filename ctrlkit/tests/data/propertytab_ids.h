#pragma once
// Identifiers of the property tab tests' dialogs (propertytab_tests.rc).
#define IDD_TEST_PAGE_FIRST 301
#define IDD_TEST_PAGE_SECOND 302
#define IDD_TEST_PAGE_THIRD 303
#define IDD_TEST_HOST 310
#define IDC_TEST_PAGE_EDIT1 1101
#define IDC_TEST_PAGE_EDIT2 1102
#define IDC_TEST_AFTER 1103
