// What start-up sets up around the window: the style, the boxes, the save
// dialog, Qt's texts in the user's language, the icon, the handling of an
// exception that escapes a handler.

#include "app/Application.h"
#include "app/Dialogs.h"
#include "EscapedExceptions.h"
#include "app/StyleManager.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest/QTest>

#include <functional>

namespace {

// Runs `inspect` on the modal window that `open` shows, once it is up, then
// lets `open` return.
template <typename Box>
void WhileOpen(const std::function<void()>& open, const std::function<void(Box&)>& inspect) {
  bool seen = false;
  QTimer timer;
  timer.setInterval(20);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<Box*>(QApplication::activeModalWidget());
    if (!box || seen) return;
    seen = true;
    inspect(*box);
  });
  timer.start();
  open();
  EXPECT_TRUE(seen) << "no box was shown";
}

struct BoxSeen {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QList<QMessageBox::StandardButton> buttons;
};

BoxSeen Read(QMessageBox& box) {
  BoxSeen seen{box.windowTitle(), box.text(), box.icon(), {}};
  for (QAbstractButton* button : box.buttons()) seen.buttons << box.standardButton(button);
  return seen;
}

void Close(QMessageBox& box) {
  QTimer::singleShot(0, &box, [&box] { box.buttons().front()->click(); });
}

TEST(Style, FoundByItsOwnNameWhateverTheCase) {
  EXPECT_EQ(app::StyleManager::StyleNames(), QStringList{QStringLiteral("Slate Classico")});
  const auto style = app::StyleManager::Find(QStringLiteral("sLATE classico"));
  ASSERT_TRUE(style);
  EXPECT_EQ(style->name, QStringLiteral("Slate Classico"));
  EXPECT_EQ(style->resource, QStringLiteral(":/VCLSTYLE/SLATECLASSICO"));
  // Not by the resource's name.
  EXPECT_FALSE(app::StyleManager::Find(QStringLiteral("SLATECLASSICO")));

  const QPalette before = QApplication::palette();
  ASSERT_TRUE(app::StyleManager::TrySetStyle(QStringLiteral("slate classico"), true));
  EXPECT_FALSE(qApp->styleSheet().isEmpty());
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0xdd, 0xe3, 0xea));
  EXPECT_EQ(QApplication::palette().color(QPalette::Disabled, QPalette::WindowText),
            QColor(0x85, 0x90, 0xa0));
  qApp->setStyleSheet(QString());
  QApplication::setPalette(before);
}

TEST(Style, AMissingStyleIsReportedOnceAndChangesNothing) {
  const QString sheetBefore = qApp->styleSheet();
  const QPalette paletteBefore = QApplication::palette();
  BoxSeen seen;
  bool result = true;
  WhileOpen<QMessageBox>(
      [&] { result = app::StyleManager::TrySetStyle(QStringLiteral("Slate Moderno"), true); },
      [&](QMessageBox& box) {
        seen = Read(box);
        Close(box);
      });
  EXPECT_FALSE(result);
  EXPECT_EQ(seen.text, QStringLiteral("Style 'Slate Moderno' not found"));
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  EXPECT_EQ(seen.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Close});
  EXPECT_EQ(seen.title, QStringLiteral("Scrivona"));
  EXPECT_EQ(qApp->styleSheet(), sheetBefore);
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), paletteBefore.color(QPalette::Window));

  // Without the error box nothing is shown at all.
  int shown = 0;
  EXPECT_FALSE(app::StyleManager::TrySetStyle(QStringLiteral("Slate Moderno"), false,
                                              [&shown](const QString&) { ++shown; }));
  EXPECT_EQ(shown, 0);
}

TEST(Boxes, ThePlainMessageHasTheTitleAndOneOkButton) {
  BoxSeen seen;
  app::ProgramMessageBox messages;
  WhileOpen<QMessageBox>([&] { messages.Show(QStringLiteral("Something to say")); },
                         [&](QMessageBox& box) {
                           seen = Read(box);
                           Close(box);
                         });
  EXPECT_EQ(seen.title, QStringLiteral("Scrivona"));
  EXPECT_EQ(seen.text, QStringLiteral("Something to say"));
  EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
  EXPECT_EQ(seen.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
  // The application's display name stays unset, so window titles carry
  // nothing Qt would add.
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
}

// A widget whose handler fails.
class Failing : public QObject {
 public:
  int handled = 0;
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    ++handled;
    if (handled == 1) throw std::runtime_error("The handler failed");
    return true;
  }
};

TEST(Boxes, AnExceptionFromAHandlerIsShownAndTheProgramGoesOn) {
  Failing target;
  {
    apptest::EscapedExceptions escaped;
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    EXPECT_EQ(escaped.messages, std::vector<QString>{QStringLiteral("The handler failed")});
  }
  EXPECT_EQ(target.handled, 2);

  // The real box: the error icon and the title.
  BoxSeen seen;
  WhileOpen<QMessageBox>([&] { app::ShowErrorBox(QStringLiteral("The handler failed")); },
                         [&](QMessageBox& box) {
                           seen = Read(box);
                           Close(box);
                         });
  EXPECT_EQ(seen.title, QStringLiteral("Scrivona"));
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  EXPECT_EQ(seen.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
}

TEST(SaveDialog, FiltersAreShownAsQtNameFilters) {
  using app::FileSaveDialog;
  EXPECT_EQ(FileSaveDialog::NameFilters(QStringLiteral("Microsoft Word document|.docx")),
            QStringList{QStringLiteral("Microsoft Word document (*.docx)")});
  EXPECT_EQ(FileSaveDialog::NameFilters(QStringLiteral("PDF document|.pdf|Every file|*.*")),
            (QStringList{QStringLiteral("PDF document (*.pdf)"), QStringLiteral("Every file (*.*)")}));
  EXPECT_EQ(FileSaveDialog::NameFilters(QStringLiteral("Documents|.doc;.docx")),
            QStringList{QStringLiteral("Documents (*.doc *.docx)")});
  EXPECT_TRUE(FileSaveDialog::NameFilters(QString()).isEmpty());
}

// The window's dialog, answered by typing a name into it.
struct DialogRun {
  bool accepted = false;
  QString fileName;
  bool askedToOverwrite = false;
};

DialogRun RunDialog(app::FileSaveDialog& dialog, const QString& typed, bool accept) {
  DialogRun run;
  dialog.Dialog().setOption(QFileDialog::DontUseNativeDialog, true);
  QTimer timer;
  timer.setInterval(20);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      run.askedToOverwrite = true;
      box->reject();
    } else if (modal == &dialog.Dialog()) {
      if (accept) {
        auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        edit->setText(typed);
        QTest::keyClick(edit, Qt::Key_Return);
      } else {
        dialog.Dialog().reject();
      }
    }
  });
  timer.start();
  run.accepted = dialog.Execute();
  run.fileName = dialog.FileName();
  return run;
}

TEST(SaveDialog, OverwritesWithoutAQuestionAndAddsTheDefaultExtension) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QFile existing(folder.filePath(QStringLiteral("Jane cover letter.docx")));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();

  QWidget owner;
  app::FileSaveDialog dialog(&owner);
  EXPECT_EQ(dialog.DefaultExt(), QStringLiteral("docx"));
  EXPECT_TRUE(dialog.Dialog().testOption(QFileDialog::DontConfirmOverwrite));
  EXPECT_EQ(dialog.Dialog().acceptMode(), QFileDialog::AcceptSave);
  dialog.SetDefaultExt(QStringLiteral(".docx"));
  EXPECT_EQ(dialog.Dialog().defaultSuffix(), QStringLiteral("docx"));
  dialog.SetFilter(QStringLiteral("Microsoft Word document|.docx"));
  EXPECT_EQ(dialog.Filter(), QStringLiteral("Microsoft Word document|.docx"));
  EXPECT_EQ(dialog.Dialog().nameFilters(),
            QStringList{QStringLiteral("Microsoft Word document (*.docx)")});

  dialog.SetFileName(folder.filePath(QStringLiteral("first")));
  DialogRun run = RunDialog(dialog, existing.fileName(), true);
  EXPECT_TRUE(run.accepted);
  EXPECT_FALSE(run.askedToOverwrite);
  EXPECT_EQ(run.fileName, existing.fileName());

  run = RunDialog(dialog, folder.filePath(QStringLiteral("new letter")), true);
  EXPECT_TRUE(run.accepted);
  EXPECT_EQ(run.fileName, folder.filePath(QStringLiteral("new letter.docx")));

  run = RunDialog(dialog, QString(), false);
  EXPECT_FALSE(run.accepted);
}

struct LanguageCase {
  const char* locale;
  bool found;
  const char16_t* close;
  const char16_t* saveAs;
};

TEST(Translations, QtsOwnTextsAreInTheUsersLanguage) {
  const LanguageCase cases[] = {
      {"de_DE", true, u"Schließen", u"Speichern unter"},
      {"fr_FR", true, u"Fermer", u"Enregistrer sous"},
      {"ja_JP", true, u"閉じる", u"名前を付けて保存"},
      // No translation: Qt's own English.
      {"C", false, u"Close", u"Save As"},
  };
  for (const LanguageCase& c : cases) {
    EXPECT_EQ(app::LoadQtTranslations(QLocale(QString::fromLatin1(c.locale))), c.found) << c.locale;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Scrivona"), QStringLiteral("Text of our own"),
                    QMessageBox::Close);
    EXPECT_EQ(box.button(QMessageBox::Close)->text(), QString::fromUtf16(c.close)) << c.locale;
    EXPECT_EQ(box.text(), QStringLiteral("Text of our own")) << c.locale;
    QWidget owner;
    app::FileSaveDialog dialog(&owner);
    EXPECT_EQ(dialog.Dialog().windowTitle(), QString::fromUtf16(c.saveAs)) << c.locale;
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
      QCoreApplication::removeTranslator(translator);
      delete translator;
    }
  }
}

TEST(Icon, CarriesEverySize) {
  const QIcon icon = app::MainIcon();
  QList<int> sizes;
  for (const QSize& size : icon.availableSizes()) sizes << size.width();
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (QList<int>{16, 24, 32, 48, 64, 128, 256}));
  for (const QSize& size : icon.availableSizes())
    EXPECT_EQ(icon.pixmap(size).size(), size);
}

}  // namespace
