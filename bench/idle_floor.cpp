// The idle floor of this machine: the least a Qt program with the same clock as
// Quellmark's costs. A window with one label that an 800 ms timer sets to the time
// of day, as the main window's clock does; nothing else. Given "hidden", the window
// is never shown. The benchmark measures it beside the program, so the program's
// idle figures can be read against what the machine and Qt take for the clock alone.
#include <QApplication>
#include <QLabel>
#include <QTime>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel clock;
    clock.setFixedSize(140, 32);
    if (!app.arguments().contains(QStringLiteral("hidden")))
        clock.show();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &clock, [&clock] {
        clock.setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    });
    tick.start(800);
    return app.exec();
}
