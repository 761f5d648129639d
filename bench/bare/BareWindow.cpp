// The yardstick of the start-up benchmark: a bare Qt window of the same size, pictured as soon
// as it is on screen.
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QMainWindow window;
    window.resize(1480, 900);
    window.show();
    QTimer::singleShot(0, &window, [&window, folder] {
        QDir().mkpath(folder);
        window.grab().save(QDir(folder).filePath(QStringLiteral("main.png")), "PNG");
    });
    return QApplication::exec();
}
