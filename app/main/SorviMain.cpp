// sorvi: the application window. `sorvi [FILE]`; a second start hands its file to the
// running instance and ends.
#include <QApplication>
#include <clocale>
#include <string>
#include <vector>

#include "app/shell/SorviApp.h"

int main(int argc, char** argv)
{
    // The application object first: the trace log of the last run goes before any window.
    CSorviApp app;
    QApplication qapp(argc, argv);
    // Qt takes the locale from the environment; number text stays "C".
    std::setlocale(LC_NUMERIC, "C");
    std::vector<std::string> args;
    const QStringList list = QCoreApplication::arguments();
    for (qsizetype i = 1; i < list.size(); ++i)
        args.push_back(list[i].toStdString());
    const int start = app.InitInstance(args);
    if (start != CSorviApp::kRunLoop)
        return start;
    return app.ExitInstance(app.Run());
}
