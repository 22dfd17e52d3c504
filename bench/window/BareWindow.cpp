// The least a Qt window takes to appear: an application and one empty window
// of the program's size, shown. The benchmark starts it as it starts the
// program, with the same probe, to set the program's window against it.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare window"));
  window.resize(628, 672);
  window.show();
  return application.exec();
}
