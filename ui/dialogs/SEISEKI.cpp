#include "SEISEKI.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "CentreOnScreen.h"
#include "Controls.h"
#include "Fonts.h"
#include "NumText.h"

namespace koroda {
namespace {

// A cell that sorts by its number, not by its text; a cell with nothing to
// show sorts below every number.
class NumberItem : public QTableWidgetItem {
  public:
    explicit NumberItem(std::optional<double> value, int decimals = 0) {
        setData(Qt::UserRole, value ? *value : -std::numeric_limits<double>::infinity());
        setText(value ? QString::number(*value, 'f', decimals) : QStringLiteral("－"));
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    bool operator<(const QTableWidgetItem& other) const override {
        return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
    }
};

std::optional<double> Whole(std::int64_t v) {
    return static_cast<double>(v);
}
std::optional<double> Whole(const std::optional<std::int64_t>& v) {
    if (!v) return std::nullopt;
    return static_cast<double>(*v);
}

struct Column {
    const char* head;
    // What the column counts, for the head's tool tip.
    const char* meaning;
    // The number shown, or nothing.
    std::optional<double> (*value)(const NameStatistics&);
    int decimals;
};

const Column kColumns[] = {
    {"ゲーム数", "最初の回戦を終えたゲームの数",
     [](const NameStatistics& n) { return Whole(n.games); }, 0},
    {"回戦数", "終わりまで遊んだ回戦の数", [](const NameStatistics& n) { return Whole(n.rounds); },
     0},
    {"勝った\n回戦", "勝ち点がいちばん多かった（勝った）回戦の数",
     [](const NameStatistics& n) { return Whole(n.roundsWon); }, 0},
    {"手番数", "終わりまで遊んだ手番の数", [](const NameStatistics& n) { return Whole(n.turns); },
     0},
    {"取った\n回数", "点を取って終えた手番の数",
     [](const NameStatistics& n) { return Whole(n.banks); }, 0},
    {"ポカ", "ポカで終えた手番の数", [](const NameStatistics& n) { return Whole(n.pokas); }, 0},
    {"ワンポカ", "ワンポカ（－1000点）で終えた手番の数",
     [](const NameStatistics& n) { return Whole(n.onePokas); }, 0},
    {"いかさま\n発覚", "いかさまが見つかって持ち点を失った数",
     [](const NameStatistics& n) { return Whole(n.cheatPenalties); }, 0},
    {"平均点\n（取った手番）", "取った点の合計を取った回数で割った点",
     [](const NameStatistics& n) { return n.PointsPerBank(); }, 1},
    {"平均点\n（全手番）", "手番ごとの持ち点の増減の合計を手番数で割った点",
     [](const NameStatistics& n) { return n.PointsPerTurn(); }, 1},
    {"最高の\n手番", "一度の手番で取ったいちばん多い点",
     [](const NameStatistics& n) { return Whole(n.bestTurn); }, 0},
    {"最高の\n回戦", "回戦を終えたときのいちばん多い持ち点",
     [](const NameStatistics& n) { return Whole(n.bestRound); }, 0},
    {"勝ち点\n合計", "すべての回戦の勝ち点の合計",
     [](const NameStatistics& n) { return Whole(n.settlementPoints); }, 0},
};

}  // namespace

void SEISEKI::Open(const StatisticsTable& table, Reset reset, QWidget* parent) {
    SEISEKI window(table, std::move(reset), parent);
    window.exec();
}

QStringList SEISEKI::ColumnHeads() {
    QStringList heads{QStringLiteral("名前")};
    for (const Column& c : kColumns) heads << QString::fromUtf8(c.head);
    return heads;
}

SEISEKI::SEISEKI(const StatisticsTable& table, Reset reset, QWidget* parent)
    : QDialog(parent), m_table(table), m_reset(std::move(reset)) {
    setObjectName(QStringLiteral("SEISEKI"));
    setWindowTitle(QStringLiteral("成績"));
    setFont(UiFont(kPGothic, 11.25));

    m_grdSEISEKI = new QTableWidget(this);
    m_grdSEISEKI->setObjectName(QStringLiteral("grdSEISEKI"));
    m_grdSEISEKI->setAccessibleName(QStringLiteral("名前ごとの成績"));
    m_grdSEISEKI->setColumnCount(static_cast<int>(ColumnHeads().size()));
    m_grdSEISEKI->setHorizontalHeaderLabels(ColumnHeads());
    for (std::size_t c = 0; c < std::size(kColumns); ++c) {
        const QString meaning = QString::fromUtf8(kColumns[c].meaning);
        QTableWidgetItem* head = m_grdSEISEKI->horizontalHeaderItem(static_cast<int>(c) + 1);
        head->setToolTip(meaning);
        head->setData(Qt::AccessibleDescriptionRole, meaning);
    }
    m_grdSEISEKI->verticalHeader()->hide();
    m_grdSEISEKI->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdSEISEKI->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grdSEISEKI->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grdSEISEKI->horizontalHeader()->setSectionsClickable(true);

    m_lblNONE = new QLabel(QStringLiteral("まだ成績はありません。"), this);
    m_lblNONE->setObjectName(QStringLiteral("lblNONE"));

    m_cmdRESET = new QPushButton(QStringLiteral("リセット(&R)"), this);
    m_cmdRESET->setObjectName(QStringLiteral("cmdRESET"));
    m_cmdRESET->setAccessibleName(QStringLiteral("成績をリセット"));
    m_cmdRESET->setAutoDefault(false);
    connect(m_cmdRESET, &QPushButton::clicked, this, &SEISEKI::ResetClicked);
    m_cmdCLOSE = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    m_cmdCLOSE->setObjectName(QStringLiteral("cmdCLOSE"));
    m_cmdCLOSE->setDefault(true);
    connect(m_cmdCLOSE, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdRESET);
    buttons->addStretch();
    buttons->addWidget(m_cmdCLOSE);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grdSEISEKI);
    layout->addWidget(m_lblNONE);
    layout->addLayout(buttons);

    Fill();
    m_grdSEISEKI->setSortingEnabled(true);
    m_grdSEISEKI->sortByColumn(0, Qt::AscendingOrder);
    m_grdSEISEKI->resizeColumnsToContents();
    // Wide enough for every column, as far as the screen allows.
    const int width = m_grdSEISEKI->horizontalHeader()->length() + 2 * m_grdSEISEKI->frameWidth() +
                      layout->contentsMargins().left() + layout->contentsMargins().right() + 24;
    resize(std::min(width, 1240), 360);
    CentreOnScreen(this);
    m_cmdCLOSE->setFocus();
}

void SEISEKI::Fill() {
    const bool sorting = m_grdSEISEKI->isSortingEnabled();
    m_grdSEISEKI->setSortingEnabled(false);
    m_grdSEISEKI->setRowCount(static_cast<int>(m_table.size()));
    int row = 0;
    for (const auto& [name, n] : m_table) {
        auto* nameCell = new QTableWidgetItem(QString::fromStdString(name));
        nameCell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_grdSEISEKI->setItem(row, 0, nameCell);
        int column = 1;
        for (const Column& c : kColumns) {
            m_grdSEISEKI->setItem(row, column++, new NumberItem(c.value(n), c.decimals));
        }
        ++row;
    }
    m_grdSEISEKI->setSortingEnabled(sorting);
    m_lblNONE->setVisible(m_table.empty());
    m_cmdRESET->setEnabled(!m_table.empty());
}

void SEISEKI::ResetClicked() {
    QMessageBox ask(
        QMessageBox::Question, QStringLiteral("成績のリセット"),
        QStringLiteral("すべての名前の成績を消します。\n元には戻せません。よろしいですか？"),
        QMessageBox::Yes | QMessageBox::No, this);
    ask.setDefaultButton(QMessageBox::No);
    controls::SetUpMessageBox(ask);
    if (ask.exec() != QMessageBox::Yes) return;
    if (!m_reset) return ResetDone();
    // Not twice while it waits.
    m_cmdRESET->setEnabled(false);
    m_reset([window = QPointer<SEISEKI>(this)] {
        if (window) window->ResetDone();
    });
}

void SEISEKI::ResetDone() {
    Fill();
    m_cmdCLOSE->setFocus();
}

}  // namespace koroda
