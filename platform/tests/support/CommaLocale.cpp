/*
 * Puts the process in a locale with a decimal comma, trying the usual German names first and then
 * each locale the machine lists.
 */
#include "support/CommaLocale.h"

#include <clocale>
#include <cstdio>
#include <string>

bool SelectCommaLocale()
{
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"}) {
        // The decimal point is checked as well, since a successful setlocale does not prove that
        // it is a comma.
        if (std::setlocale(LC_ALL, name) != nullptr && std::localeconv()->decimal_point[0] == ',')
            return true;
    }
    if (FILE* list = popen("locale -a 2>/dev/null", "r")) {
        char line[256];
        bool found = false;
        while (!found && std::fgets(line, sizeof line, list) != nullptr) {
            std::string name(line);
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
                name.pop_back();
            found =
                std::setlocale(LC_ALL, name.c_str()) != nullptr && std::localeconv()->decimal_point[0] == ',';
        }
        pclose(list);
        if (found)
            return true;
    }
    // Failed candidates may have left another locale selected.
    std::setlocale(LC_ALL, "C");
    return false;
}
