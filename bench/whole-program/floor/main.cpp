// A bare Qt Widgets window of the game's size: a menu bar with three menus
// and a few labels on a green table, nothing else.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Koroda floor"));
    for (const char* title : {"ｹﾞｰﾑ(&G)", "ｵﾌﾟｼｮﾝ(&O)", "ﾍﾙﾌﾟ(&H)"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(title));
        menu->addAction(QStringLiteral("項目(&I)"));
    }
    auto* table = new QWidget(&window);
    table->setAutoFillBackground(true);
    QPalette green = table->palette();
    green.setColor(QPalette::Window, QColor(0, 255, 0));
    table->setPalette(green);
    table->setMinimumSize(623, 431);
    const char* texts[] = {"第 0回戦 ", "順番：", "取り点：", "0"};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(QString::fromUtf8(texts[i]), table);
        label->move(40 + 150 * i, 8);
    }
    window.setCentralWidget(table);
    window.show();
    return app.exec();
}
