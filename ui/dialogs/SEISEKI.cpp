#include "SEISEKI.h"

#include <QAbstractTableModel>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "CentreOnScreen.h"
#include "Controls.h"
#include "Fonts.h"
#include "NumText.h"

namespace koroda {
namespace {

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
    {"平均点\n（取った\n手番）", "取った点の合計を取った回数で割った点",
     [](const NameStatistics& n) { return n.PointsPerBank(); }, 1},
    {"平均点\n（全\n手番）", "手番ごとの持ち点の増減の合計を手番数で割った点",
     [](const NameStatistics& n) { return n.PointsPerTurn(); }, 1},
    {"最高の\n手番", "一度の手番で取ったいちばん多い点",
     [](const NameStatistics& n) { return Whole(n.bestTurn); }, 0},
    {"最高の\n回戦", "回戦を終えたときのいちばん多い持ち点",
     [](const NameStatistics& n) { return Whole(n.bestRound); }, 0},
    {"勝ち点\n合計", "すべての回戦の勝ち点の合計",
     [](const NameStatistics& n) { return Whole(n.settlementPoints); }, 0},
};

// A name in lines of at most forty characters, so that a long name is shown
// whole in its tool tip without running off the screen sideways.
QString ToolTipOf(const QString& name) {
    constexpr int kLine = 40;
    const QList<uint> characters = name.toUcs4();
    if (characters.size() <= kLine) return name;
    QStringList lines;
    for (qsizetype at = 0; at < characters.size(); at += kLine) {
        QString line;
        for (qsizetype k = at; k < std::min<qsizetype>(at + kLine, characters.size()); ++k) {
            line += QString::fromUcs4(reinterpret_cast<const char32_t*>(&characters[k]), 1);
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

// How many characters a figure's text has, worked out without making the
// text, for finding the widest of a column: "－" counts as two digits, as
// wide as it is drawn.
int TextLength(const std::optional<double>& value, int decimals) {
    if (!value) return 2;
    const double scale = std::pow(10.0, decimals);
    double whole = std::floor(std::round(std::fabs(*value) * scale) / scale);
    int digits = 1;
    for (; whole >= 10; whole = std::floor(whole / 10)) ++digits;
    return digits + (decimals > 0 ? 1 + decimals : 0) + (*value < 0 ? 1 : 0);
}

constexpr int kColumnCount = 1 + static_cast<int>(std::size(kColumns));
// How many rows of a column's longest texts are measured for its width.
constexpr std::size_t kWidestMeasured = 16;

}  // namespace

// The table's rows in the order shown, the figures worked out once; the
// texts are made only for the rows the view draws. Sorting is stable, so
// that equal figures keep the order they had, as the names sort them first.
class StatisticsRows : public QAbstractTableModel {
  public:
    explicit StatisticsRows(QObject* parent) : QAbstractTableModel(parent) {}

    void SetTable(const StatisticsTable& table) {
        beginResetModel();
        m_rows.clear();
        m_rows.reserve(table.size());
        for (const auto& [name, n] : table) {
            Row row;
            row.name = QString::fromStdString(name);
            for (std::size_t c = 0; c < std::size(kColumns); ++c) {
                row.values[c] = kColumns[c].value(n);
            }
            m_rows.push_back(std::move(row));
        }
        // The names come in their order already, as a rule.
        const Less less(m_column, m_order);
        if (!std::is_sorted(m_rows.begin(), m_rows.end(), less)) {
            std::stable_sort(m_rows.begin(), m_rows.end(), less);
        }
        FindWidest();
        endResetModel();
    }

    // Rows holding the longest texts of a column, for its width.
    const std::vector<int>& Widest(int column) const {
        return m_widest[static_cast<std::size_t>(column)];
    }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : kColumnCount;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount({})) return {};
        const Row& row = m_rows[static_cast<std::size_t>(index.row())];
        if (index.column() == 0) {
            if (role == Qt::DisplayRole) return row.name;
            if (role == Qt::ToolTipRole) return ToolTipOf(row.name);
            return {};
        }
        const auto c = static_cast<std::size_t>(index.column() - 1);
        const std::optional<double>& value = row.values[c];
        switch (role) {
            case Qt::DisplayRole:
                return value ? QString::number(*value, 'f', kColumns[c].decimals)
                             : QStringLiteral("－");
            case Qt::TextAlignmentRole:
                return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
            // What the column sorts by: nothing below every number.
            case Qt::UserRole:
                return SortValue(value);
            default:
                return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) return {};
        if (role == Qt::DisplayRole) {
            return section == 0 ? QStringLiteral("名前")
                                : QString::fromUtf8(kColumns[section - 1].head);
        }
        if (section == 0) return {};
        switch (role) {
            // Each head says what its column counts.
            case Qt::ToolTipRole:
            case Qt::AccessibleDescriptionRole:
                return QString::fromUtf8(kColumns[section - 1].meaning);
            // A figure is looked at from the most first.
            case Qt::InitialSortOrderRole:
                return QVariant::fromValue(Qt::DescendingOrder);
            default:
                return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    void sort(int column, Qt::SortOrder order) override {
        if (column < 0 || column >= kColumnCount) return;
        if (column == m_column && order == m_order) return;
        m_column = column;
        m_order = order;
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<int> moved(m_rows.size());
        std::iota(moved.begin(), moved.end(), 0);
        const Less less(column, order);
        std::stable_sort(moved.begin(), moved.end(), [&](int a, int b) {
            return less(m_rows[static_cast<std::size_t>(a)], m_rows[static_cast<std::size_t>(b)]);
        });
        std::vector<Row> sorted;
        sorted.reserve(m_rows.size());
        std::vector<int> now(m_rows.size());
        for (std::size_t at = 0; at < moved.size(); ++at) {
            sorted.push_back(std::move(m_rows[static_cast<std::size_t>(moved[at])]));
            now[static_cast<std::size_t>(moved[at])] = static_cast<int>(at);
        }
        m_rows = std::move(sorted);
        // The selection and the current row go with their rows.
        for (const QModelIndex& was : persistentIndexList()) {
            changePersistentIndex(was,
                                  index(now[static_cast<std::size_t>(was.row())], was.column()));
        }
        for (std::vector<int>& widest : m_widest) {
            for (int& row : widest) row = now[static_cast<std::size_t>(row)];
        }
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

  private:
    struct Row {
        QString name;
        std::array<std::optional<double>, std::size(kColumns)> values;
    };

    static double SortValue(const std::optional<double>& value) {
        return value ? *value : -std::numeric_limits<double>::infinity();
    }

    // Names by their characters' codes, figures by their values.
    class Less {
      public:
        Less(int column, Qt::SortOrder order)
            : m_column(column), m_down(order == Qt::DescendingOrder) {}
        bool operator()(const Row& a, const Row& b) const {
            return m_down ? Before(b, a) : Before(a, b);
        }

      private:
        bool Before(const Row& a, const Row& b) const {
            if (m_column == 0) return a.name < b.name;
            const auto c = static_cast<std::size_t>(m_column - 1);
            return SortValue(a.values[c]) < SortValue(b.values[c]);
        }
        int m_column;
        bool m_down;
    };

    void FindWidest() {
        for (int column = 0; column < kColumnCount; ++column) {
            std::vector<int>& widest = m_widest[static_cast<std::size_t>(column)];
            widest.clear();
            int longest = -1;
            for (std::size_t r = 0; r < m_rows.size(); ++r) {
                const Row& row = m_rows[r];
                const int length =
                    column == 0 ? static_cast<int>(row.name.size())
                                : TextLength(row.values[static_cast<std::size_t>(column - 1)],
                                             kColumns[column - 1].decimals);
                if (length > longest) {
                    longest = length;
                    widest.clear();
                }
                if (length == longest && widest.size() < kWidestMeasured) {
                    widest.push_back(static_cast<int>(r));
                }
            }
        }
    }

    std::vector<Row> m_rows;
    std::array<std::vector<int>, kColumnCount> m_widest;
    int m_column = 0;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};

namespace {

// Every column as wide as its widest text, found among the rows the model
// names for it, so that a column's width costs the same at any number of
// rows and takes the widest figure into account wherever it is.
class StatisticsView : public QTableView {
  public:
    StatisticsView(StatisticsRows* rows, QWidget* parent) : QTableView(parent), m_rows(rows) {
        setModel(rows);
    }
    // Every row is one line in one face: as high as the first, measured as
    // a row is fitted to its contents.
    int RowHeight() const {
        return std::max(sizeHintForRow(0), verticalHeader()->sectionSizeHint(0));
    }

  protected:
    int sizeHintForColumn(int column) const override {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        int hint = 0;
        for (const int row : m_rows->Widest(column)) {
            const QModelIndex index = m_rows->index(row, column);
            hint = std::max(hint, itemDelegateForIndex(index)->sizeHint(option, index).width());
        }
        return showGrid() ? hint + 1 : hint;
    }

  private:
    StatisticsRows* m_rows;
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
    controls::KeepFromMinimising(this);

    m_rows = new StatisticsRows(this);
    m_grdSEISEKI = new StatisticsView(m_rows, this);
    m_grdSEISEKI->setObjectName(QStringLiteral("grdSEISEKI"));
    m_grdSEISEKI->setAccessibleName(QStringLiteral("名前ごとの成績"));
    QHeaderView* heads = m_grdSEISEKI->horizontalHeader();
    // The heads are short lines in a smaller face, so that every column of
    // figures fits a small screen side by side.
    heads->setFont(UiFont(kPGothic, 9));
    m_grdSEISEKI->verticalHeader()->hide();
    // Every row is one line in one face: all as high as the first, none
    // measured one by one.
    m_grdSEISEKI->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grdSEISEKI->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdSEISEKI->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grdSEISEKI->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grdSEISEKI->setTextElideMode(Qt::ElideRight);
    m_grdSEISEKI->setWordWrap(false);
    heads->setSectionsClickable(true);

    m_lblNONE = new QLabel(QStringLiteral("まだ成績はありません。"), this);
    m_lblNONE->setObjectName(QStringLiteral("lblNONE"));
    m_lblORDER = new QLabel(this);
    m_lblORDER->setObjectName(QStringLiteral("lblORDER"));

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
    layout->addWidget(m_lblORDER);
    layout->addLayout(buttons);

    Fill();
    // Sorting is the model's: a click on a head sorts it, never the rows'
    // widgets, as there are none.
    m_grdSEISEKI->setSortingEnabled(true);
    // The order is told in words below the table: the arrow Qt draws in a
    // head takes room that each column of a small screen needs for its
    // figures.
    heads->setSortIndicatorShown(false);
    connect(heads, &QHeaderView::sortIndicatorChanged, this, &SEISEKI::ShowOrder);
    m_grdSEISEKI->sortByColumn(0, Qt::AscendingOrder);
    ShowOrder(0, Qt::AscendingOrder);
    FitToScreen();
    CentreInFreeArea(this);
    m_cmdCLOSE->setFocus();
}

// Every column as wide as its figures, the names no wider than ten
// characters (a longer one is cut short, whole in its tool tip), and as many
// rows as fit a small screen below them, up to eight; more scroll down.
void SEISEKI::FitToScreen() {
    constexpr int kRowsShown = 8;
    QTableView* grid = m_grdSEISEKI;
    grid->resizeColumnsToContents();
    const int rows = m_rows->rowCount({});
    if (rows > 0)
        grid->verticalHeader()->setDefaultSectionSize(
            static_cast<StatisticsView*>(grid)->RowHeight());
    const int nameWidth = grid->fontMetrics().horizontalAdvance(QStringLiteral("名")) * 10 +
                          2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 8;
    if (grid->columnWidth(0) > nameWidth) grid->setColumnWidth(0, nameWidth);

    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    const bool scrolls = rows > kRowsShown;
    const int width = grid->horizontalHeader()->length() + 2 * grid->frameWidth() +
                      (scrolls ? grid->verticalScrollBar()->sizeHint().width() : 0);
    const int height = grid->horizontalHeader()->sizeHint().height() + 2 * grid->frameWidth() +
                       rowHeight * std::clamp(rows, 3, kRowsShown);
    grid->setMinimumSize(width, height);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // Within the screen's free area, frame included; the frame of the table
    // stands in for this window's, not known before it is shown.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    QSize room = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    if (const QWidget* table = parentWidget() ? parentWidget()->window() : nullptr;
        table && table->isVisible()) {
        room -= table->frameGeometry().size() - table->size();
    }
    const QSize wanted = sizeHint();
    if (wanted.width() > room.width() || wanted.height() > room.height()) {
        grid->setMinimumSize(std::min(width, room.width() - (wanted.width() - width)),
                             std::min(height, room.height() - (wanted.height() - height)));
    }
    resize(sizeHint().boundedTo(room));
}

void SEISEKI::ShowOrder(int column, Qt::SortOrder order) {
    if (column < 0 || column >= m_rows->columnCount({})) return;
    QString head = m_rows->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    head.remove(QLatin1Char('\n'));
    const QString how = column == 0 ? (order == Qt::AscendingOrder ? QStringLiteral("の順")
                                                                   : QStringLiteral("の逆順"))
                                    : (order == Qt::DescendingOrder ? QStringLiteral("の多い順")
                                                                    : QStringLiteral("の少ない順"));
    m_lblORDER->setText(QStringLiteral("並び：") + head + how +
                        QStringLiteral("（見出しを押すと並べ替えます）"));
}

void SEISEKI::Fill() {
    m_rows->SetTable(m_table);
    m_lblNONE->setVisible(m_table.empty());
    m_cmdRESET->setEnabled(!m_table.empty() && !m_resetting);
}

void SEISEKI::Refresh() {
    Fill();
}

void SEISEKI::ResetClicked() {
    // Over the table, as every message box of the game; the table is this
    // window's parent.
    controls::MessageBox ask(
        QMessageBox::Question, QStringLiteral("成績のリセット"),
        QStringLiteral("すべての名前の成績を消します。\n元には戻せません。よろしいですか？"),
        QMessageBox::Yes | QMessageBox::No, parentWidget() ? parentWidget()->window() : this);
    if (ask.exec() != QMessageBox::Yes) return;
    if (!m_reset) return ResetDone();
    // Not twice while it waits.
    m_resetting = true;
    m_cmdRESET->setEnabled(false);
    m_reset([window = QPointer<SEISEKI>(this)] {
        if (window) window->ResetDone();
    });
}

void SEISEKI::ResetDone() {
    m_resetting = false;
    Fill();
    m_cmdCLOSE->setFocus();
}

}  // namespace koroda
