// The floor of a Japanese desktop window: a bare main window with two menus,
// one Japanese label in IPAGothic and one button, nothing else. The game's
// start-up is measured against this, the least a window that shows Japanese
// text costs with this Qt on this machine.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Koroda floor ja"));
    for (const char* title : {"ｹﾞｰﾑ(&G)", "ﾍﾙﾌﾟ(&H)"}) {
        window.menuBar()->addMenu(QString::fromUtf8(title))->addAction(QStringLiteral("終了(&X)"));
    }
    auto* centre = new QWidget(&window);
    auto* layout = new QVBoxLayout(centre);
    auto* label = new QLabel(QStringLiteral("サイコロを振って下さい。"), centre);
    label->setFont(QFont(QStringLiteral("IPAGothic"), 12));
    layout->addWidget(label);
    layout->addWidget(new QPushButton(QStringLiteral("サイコロを振る"), centre));
    window.setCentralWidget(centre);
    window.show();
    return app.exec();
}
