#pragma once
// The devices view's list: the other devices of the held status document, online ones first and
// then by name in the user's collation, filtered by what the user types. Rows are positions in
// the document; every text is read from the document when a view asks for it.

#include "core/PeerMap.h"

#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class DeviceListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    // The selected row, -1 when there is none; it follows its device across refreshes.
    Q_PROPERTY(int currentRow READ currentRow WRITE setCurrentRow NOTIFY currentRowChanged)
    // The device runs in a network: the list holds that network's other devices.
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        AddressRole,
        OsRole,
        OnlineRole,
        KindRole,       // the connection kind, "离线" for an offline device
        ExitOptionRole, // the device can serve as the exit node
        SpokenRole,     // what a screen reader says for the row
    };

    // `copyAddress` copies and notifies, as the menu's device entries do; `copyDnsName` copies a
    // device's DNS name (empty when it has none) and notifies.
    explicit DeviceListModel(std::function<void(const QString& address)> copyAddress = {},
                             std::function<void(const QString& dnsName)> copyDnsName = {},
                             QObject* parent = nullptr);

    // The devices of the held document while the device runs (an empty map when it has no
    // others), or null while it does not. Called whenever the document was replaced; only an open
    // list reads it at once.
    void setPeers(const PeerMap* peers);
    const PeerMap* peers() const { return m_peers; }
    bool connected() const { return m_peers != nullptr; }
    // The view opened (an empty search) or went away (the list forgets its rows).
    void open();
    void close();
    bool isOpen() const { return m_open; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    int currentRow() const { return m_currentRow; }
    void setCurrentRow(int row);

    // Copies the address of a row.
    Q_INVOKABLE void activate(int row);
    // Copies the DNS name of a row, without its trailing dot.
    Q_INVOKABLE void copyDnsName(int row);
    // Where the last character of `text` as a reader sees it (a grapheme cluster: an emoji with
    // its modifiers, a letter with its accents) starts: what Backspace on a row removes.
    Q_INVOKABLE int lastCharacterStart(const QString& text) const;
    // The device key of a row; empty when there is no such row.
    QString keyAt(int row) const;
    QString addressAt(int row) const;

Q_SIGNALS:
    void searchTextChanged();
    void currentRowChanged();
    void connectedChanged();

private:
    const PeerStatus* peerAt(int row) const;
    void sortAll();
    std::vector<int> filtered(const std::vector<int>& from) const;
    void showRows(std::vector<int> rows, bool reset);
    void selectAfterChange(int fallback); // the row selected when its device is gone

    std::function<void(const QString&)> m_copyAddress;
    std::function<void(const QString&)> m_copyDnsName;
    const PeerMap* m_peers = nullptr;
    bool m_open = false;
    std::vector<int> m_order; // positions in the document of the devices with an address, in order
    std::vector<int> m_rows;  // the part of m_order the search lets through
    QString m_searchText;
    // The search's words, split at any space (U+3000 of Chinese input methods too): a row matches
    // when every one does.
    QStringList m_terms;
    int m_currentRow = -1;
    QString m_currentKey;
};
