// Reads the program's own options as the application does, on whatever platform it is started
// on, and prints what the composer would be handed: "title: TEXT" for --intent create-issue.
//   orvane_own_options_probe ARGS...          the options of this start
//   orvane_own_options_probe --serve ARGS...  the first instance: prints "serving", then the
//                                             options a second start hands over, and ends
// A second start while one serves hands its options over and prints "forwarded".

#include "app/shell/AppIntents.h"
#include "kit/platform/SingleInstance.h"

#include <cstdio>
#include <cstring>
#include <QApplication>
#include <QWidget>

namespace {

void printRequest(const QStringList& arguments) {
    orvane::PendingIntent::shared().setRequest(std::nullopt);
    orvane::AppIntents::perform(arguments);
    const auto& request = orvane::PendingIntent::shared().request();
    std::printf("title: %s\n", request ? qPrintable(request->title()) : "(no request)");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    const bool serve = argc > 1 && std::strcmp(argv[1], "--serve") == 0;
    const QStringList own = orvane::AppIntents::takeOwnOptions(argc, argv);
    QApplication application(argc, argv);
    const QStringList arguments = orvane::AppIntents::programArguments(own);
    orvane::SingleInstance instance;
    switch (instance.claimOrForward(arguments)) {
    case orvane::SingleInstance::Claim::forwarded:
        std::printf("forwarded\n");
        return 0;
    case orvane::SingleInstance::Claim::notDelivered:
        return 1;
    case orvane::SingleInstance::Claim::primary:
        break;
    }
    // A window of the session, as the application's, for the toolkit to name.
    QWidget window;
    window.show();
    std::printf("window: %s\n", qPrintable(window.windowTitle()));
    if (!serve) {
        printRequest(arguments);
        return 0;
    }
    QObject::connect(&instance, &orvane::SingleInstance::argumentsReceived, &application,
                     [](const QStringList& received) {
                         printRequest(received);
                         QApplication::quit();
                     });
    std::printf("serving\n");
    std::fflush(stdout);
    return QApplication::exec();
}
