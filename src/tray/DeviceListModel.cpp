/*
 * Turns a status document it does not own into a sorted, searchable list for a view. Sorting fills
 * m_order with positions in the document, filtering by the search words gives the rows, showRows
 * passes them to the view, and selectAfterChange settles the selection. Rows are bare positions,
 * so a replaced document makes them stale and setPeers must rebuild them while the list is open. A
 * closed list holds no rows. The selection is kept as a device key beside the row number, which
 * lets it follow a device that moved.
 */
#include "DeviceListModel.h"

#include "DeviceSearch.h"
#include "DeviceText.h"
#include "TrayTexts.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace T = TrayTexts;

using DeviceText::isOnline;

DeviceListModel::DeviceListModel(std::function<void(const QString&)> copyAddress,
                                 std::function<void(const QString&)> copyDnsName, QObject* parent)
    : QAbstractListModel(parent), m_copyAddress(std::move(copyAddress)),
      m_copyDnsName(std::move(copyDnsName)) {}

// Goes from row to position to entry: with m_rows {4, 0, 2}, row 1 is entries[0]. Gives null
// without a document and for a row out of range, -1 included. The pointer leads into the document,
// so it must not be kept past its replacement.
const PeerStatus* DeviceListModel::peerAt(int row) const {
    if (!m_peers || row < 0 || std::size_t(row) >= m_rows.size())
        return nullptr;
    const std::size_t at = std::size_t(m_rows[std::size_t(row)]);
    // A position is always read against the document it was taken from; the check keeps a slip
    // from ever reading outside it.
    return at < m_peers->entries.size() ? &m_peers->entries[at].second : nullptr;
}

QString DeviceListModel::keyAt(int row) const {
    // peerAt has checked the document, the row and the position, so the lookup below needs no
    // checks of its own.
    if (!peerAt(row))
        return QString();
    return QString::fromStdString(m_peers->entries[std::size_t(m_rows[std::size_t(row)])].first);
}

QString DeviceListModel::addressAt(int row) const {
    const PeerStatus* peer = peerAt(row);
    return peer ? DeviceText::address(*peer) : QString();
}

int DeviceListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is itself a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QHash<int, QByteArray> DeviceListModel::roleNames() const {
    return {{NameRole, "name"}, {AddressRole, "address"},       {OsRole, "os"},        {OnlineRole, "online"},
            {KindRole, "kind"}, {ExitOptionRole, "exitOption"}, {SpokenRole, "spoken"}};
}

QVariant DeviceListModel::data(const QModelIndex& index, int role) const {
    const PeerStatus* peer = peerAt(index.row());
    if (!peer)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return DeviceText::name(*peer);
    case AddressRole:
        return DeviceText::address(*peer);
    case OsRole:
        return DeviceText::engineText(peer->os);
    case OnlineRole:
        return isOnline(*peer);
    case KindRole:
        return DeviceText::kind(*peer);
    case ExitOptionRole:
        return DeviceText::canServeAsExitNode(*peer);
    case SpokenRole: {
        QStringList parts{DeviceText::name(*peer), DeviceText::address(*peer),
                          DeviceText::engineText(peer->os)};
        // The kind of an offline device is the offline text itself, so it is added once, in place
        // of both the online text and the kind.
        if (isOnline(*peer))
            parts << T::online() << DeviceText::kind(*peer);
        else
            parts << T::kindOffline();
        if (DeviceText::canServeAsExitNode(*peer))
            parts << T::exitNodeOption();
        return parts.join(QStringLiteral(", "));
    }
    default:
        return QVariant();
    }
}

void DeviceListModel::sortAll() {
    m_order.clear();
    if (!m_peers)
        return;
    // As in the menu: a device without an address has nothing to copy and no row.
    m_order = DeviceText::ordered(
        *m_peers, [](const PeerStatus& peer) { return !DeviceText::address(peer).isEmpty(); });
}

// Keeps the order of `from`, so the result needs no sorting. `from` must hold positions in the
// current document, as they index it unchecked.
std::vector<int> DeviceListModel::filtered(const std::vector<int>& from) const {
    if (m_terms.isEmpty())
        return from;
    std::vector<std::string> ascii; // the words of ASCII alone, folded
    QStringList other;
    for (const QString& term : m_terms) {
        if (std::all_of(term.begin(), term.end(), [](QChar c) { return c.unicode() < 128; }))
            ascii.push_back(term.toLower().toStdString());
        else
            other << term;
    }
    std::vector<int> kept;
    for (int at : from) {
        const PeerStatus& peer = m_peers->entries[std::size_t(at)].second;
        if (!std::all_of(ascii.begin(), ascii.end(),
                         [&](const std::string& t) { return DeviceSearch::matchesAscii(t, peer); }))
            continue;
        // The address is made as text only when a word needs the general matcher and the device
        // has passed all the ASCII words.
        if (!other.isEmpty()) {
            const QString address = DeviceText::address(peer);
            if (!std::all_of(other.begin(), other.end(),
                             [&](const QString& term) { return DeviceSearch::matches(term, peer, address); }))
                continue;
        }
        kept.push_back(at);
    }
    return kept;
}

void DeviceListModel::showRows(std::vector<int> rows, bool reset) {
    if (reset) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    // In place: the rows that stay are the same delegates with new contents, so the view keeps
    // its scroll position; only the end grows or shrinks.
    const int before = int(m_rows.size());
    const int after = int(rows.size());
    // Rows are removed before the copy, so the copy never writes past the end. Going from 5 rows
    // to 3 removes rows 3 and 4, then refreshes 0 to 2.
    if (after < before) {
        beginRemoveRows(QModelIndex(), after, before - 1);
        m_rows.resize(std::size_t(after));
        endRemoveRows();
    }
    const int kept = std::min(before, after);
    std::copy_n(rows.begin(), kept, m_rows.begin());
    if (kept > 0)
        emit dataChanged(index(0), index(kept - 1));
    if (after > before) {
        beginInsertRows(QModelIndex(), before, after - 1);
        // The whole vector can be moved in: its first `before` entries equal those just copied, so
        // only the announced tail is new.
        m_rows = std::move(rows);
        endInsertRows();
    }
}

void DeviceListModel::selectAfterChange(int fallback) {
    int row = -1;
    if (!m_currentKey.isEmpty() && m_peers) {
        const std::string key = m_currentKey.toStdString();
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            if (m_peers->entries[std::size_t(m_rows[i])].first == key) {
                row = int(i);
                break;
            }
    }
    // When the selected device is gone, its old row number is used, held within the list: row 4 of
    // 5 becomes row 3 when 4 rows are left. An empty list gives -1 and an empty key.
    if (row < 0 && !m_rows.empty())
        row = std::clamp(fallback, 0, int(m_rows.size()) - 1);
    m_currentRow = row;
    m_currentKey = keyAt(row);
    // Always announced: a view whose list was reset has moved its own selection meanwhile.
    emit currentRowChanged();
}

void DeviceListModel::setPeers(const PeerMap* peers) {
    // Read before the pointer changes. Replacing one document by another leaves connected() as it
    // was and emits nothing here.
    const bool wasConnected = connected();
    m_peers = peers;
    if (connected() != wasConnected)
        emit connectedChanged();
    if (!m_open)
        return;
    sortAll();
    showRows(filtered(m_order), false);
    selectAfterChange(m_currentRow);
}

void DeviceListModel::open() {
    m_open = true;
    m_searchText.clear();
    m_terms.clear();
    // Without a key, selectAfterChange looks for no earlier device and takes row 0.
    m_currentKey.clear();
    sortAll();
    showRows(m_order, true);
    selectAfterChange(0);
    emit searchTextChanged();
}

void DeviceListModel::close() {
    if (!m_open)
        return;
    // Lowered before any signal goes out, so that a slot calling setPeers or setSearchText during
    // the reset cannot fill the list again.
    m_open = false;
    m_order = {};
    showRows({}, true);
    m_currentKey.clear();
    m_currentRow = -1;
    emit currentRowChanged();
}

void DeviceListModel::setSearchText(const QString& typed) {
    // A key that types a control character (Delete types U+007F) changes nothing.
    QString text = typed;
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    if (text == m_searchText)
        return;
    // Typing on narrows what is shown: only the rows shown can still match.
    const bool narrows = !m_searchText.trimmed().isEmpty() && text.startsWith(m_searchText);
    // Overwritten only after `narrows` was worked out from the old text. Going from "we" to "web"
    // filters the rows shown; going from "web" to "wb" starts again from m_order.
    m_searchText = text;
    m_terms.clear();
    for (qsizetype i = 0; i < text.size();) {
        while (i < text.size() && text[i].isSpace())
            ++i;
        const qsizetype start = i;
        while (i < text.size() && !text[i].isSpace())
            ++i;
        // Spaces at the end leave an empty stretch, which is no word: " web  linux " gives "web"
        // and "linux".
        if (i > start)
            m_terms << text.sliced(start, i - start);
    }
    emit searchTextChanged();
    if (!m_open)
        return;
    showRows(filtered(narrows ? m_rows : m_order), false);
    m_currentKey.clear(); // a new search selects its first row
    selectAfterChange(0);
}

void DeviceListModel::setCurrentRow(int row) {
    // -1 is let through and clears the selection. An unchanged row emits nothing, which also stops
    // a two-way binding from going round.
    if (row < -1 || row >= int(m_rows.size()) || row == m_currentRow)
        return;
    m_currentRow = row;
    m_currentKey = keyAt(row);
    emit currentRowChanged();
}

int DeviceListModel::lastCharacterStart(const QString& text) const {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    // An empty text has no previous boundary and the finder returns -1, hence the floor of 0. "ab"
    // gives 1; "e" followed by a combining accent gives 0, as both go together.
    return int(std::max<qsizetype>(finder.toPreviousBoundary(), 0));
}

void DeviceListModel::activate(int row) {
    const QString address = addressAt(row);
    if (address.isEmpty())
        return;
    setCurrentRow(row);
    if (m_copyAddress)
        m_copyAddress(address);
}

void DeviceListModel::copyDnsName(int row) {
    const PeerStatus* peer = peerAt(row);
    if (!peer)
        return;
    setCurrentRow(row);
    // Called even when the name is empty, unlike activate, which stops at an empty address; the
    // callback has to handle that case.
    if (m_copyDnsName)
        m_copyDnsName(DeviceText::dnsName(*peer));
}
