// The yardstick of the start-up benchmark: a bare Qt window of the same size that draws one line
// of text (so it loads fonts, as any real window does), pictured as soon as it is on screen, or
// (with --exit-after-first-paint) ended right after its first paint.
#include <cstdio>
#include <cstdlib>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

namespace {

// Ends the process on the event loop's next turn after the window's first paint, the way the
// application's own first-paint exit does.
class FirstPaintExit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return QObject::eventFilter(watched, event);
    }
    void customEvent(QEvent*) override {
        std::fflush(nullptr);
        std::_Exit(0);
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QString argument = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool exitAfterFirstPaint = argument == QLatin1String("--exit-after-first-paint");
    const QString folder = argument.isEmpty() || exitAfterFirstPaint ? QDir::tempPath() : argument;
    QMainWindow window;
    window.resize(1480, 900);
    auto* label = new QLabel(QStringLiteral("0 threads open"), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    if (exitAfterFirstPaint)
        window.installEventFilter(new FirstPaintExit(&window));
    window.show();
    if (!exitAfterFirstPaint) {
        QTimer::singleShot(0, &window, [&window, folder] {
            QDir().mkpath(folder);
            window.grab().save(QDir(folder).filePath(QStringLiteral("main.png")), "PNG");
        });
    }
    return QApplication::exec();
}
