// The update dialog filled by a check against a server on this computer; accepting it only
// opens the download page.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>

#include "foundation/IniValues.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/UpdateForm.h"

#include "common/LocalHttpServer.h"
#include "common/QtPrinters.h"
#include "localisation/SettingsTestFixture.h"

// Runs one update check against a local server that lists version 3.8, and checks what the dialog
// shows and what it sets off. The check reads /version.ini and then the InfoURL named there, and
// accept() hands the DownloadPage address to the URL opener, which the test has replaced with a
// recorder.
TEST_F(SettingsTest, UpdateDialogShowsTheOfferAndOpensOnlyTheDownloadPage)
{
    wzhtest::LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    SetCurrentLangId(1031);
    WriteIniString("Update", "ServerGerman", server.baseUrl());
    server.serve("/version.ini", "[Wurzelhain]\nVersion=3.8\nDownloadURL=" + server.baseUrl() +
                                     "/setup.exe\nDownloadPage=https://example.org/download\nInfoURL=" +
                                     server.baseUrl() + "/changes.txt\n");
    server.serve("/changes.txt", "3.8 Neue Karten\n3.7 Bessere Suche\nErste Fassung 3.60\n");
    // Served although the check must not ask for it: the request list further down holds only
    // /version.ini and /changes.txt.
    server.serve("/setup.exe", "MZ");

    QList<QUrl> opened;
    // The replacement holds a reference to the local list opened, so the previous opener has to be
    // back in place before this test returns.
    const TUrlOpener previous = SetUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    TUpdateForm form;
    EXPECT_EQ(RunUpdateCheck(form, false), TUpdateCheckResult::Newer);
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("_NewVersion"))->text(), QStringLiteral("3.8"));
    EXPECT_EQ(form.findChild<QPlainTextEdit *>(QStringLiteral("DetailsMemo"))->toPlainText(),
              QStringLiteral("3.8 Neue Karten\n3.7 Bessere Suche"));

    form.show();
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/download"))});
    // The installer is never fetched, let alone started.
    EXPECT_EQ(server.requests(), QList<QByteArray>({"/version.ini", "/changes.txt"}));

    // The number says how many leading lines are shown: 0 of two leaves the details empty, 2 of
    // three keeps a and b.
    form.ShowChanges({QStringLiteral("a"), QStringLiteral("b")}, 0);
    EXPECT_TRUE(form.Details().isEmpty());
    form.ShowChanges({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 2);
    EXPECT_EQ(form.Details(), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    SetUrlOpener(previous);
}
