// ConvertNominal NOM MTH: converts a nominal file into its math file as the
// application does. Exit 0 on success, 1 with the error text otherwise.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "datafiles/NominalFile.h"
#include "platform/Folders.h"
#include "platform/Messages.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: ConvertNominal NOM MTH\n");
        return 2;
    }
    // A conversion remembers its math file in the settings: keep that out of the user's.
    setenv("SORVI_SETTINGS", (GetTempFolder() + "convert-nominal-settings.ini").c_str(), 0);
    LoadDefaultMessageTable();
    std::string output = argv[2];
    CNominalFile nominal(argv[1], nullptr, "", output);
    if (!nominal.IsOK()) {
        std::fprintf(stderr, "%s\n", nominal.GetErrorText().c_str());
        return 1;
    }
    std::printf("%s: %d sections\n", output.c_str(), nominal.GetSectionCount());
    return 0;
}
