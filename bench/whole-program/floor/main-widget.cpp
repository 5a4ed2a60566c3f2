// The barest floor: one empty QWidget, what any Qt Widgets window costs in
// memory before it holds anything.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Koroda floor widget"));
    window.resize(320, 240);
    window.show();
    return app.exec();
}
