#include "EngineClient.h"

#include "wordauto/libreoffice/EngineLaunch.h"
#include "wordauto/libreoffice/UnoRuntime.h"

#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/configuration/theDefaultProvider.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <rtl/ustring.hxx>

#include <stdexcept>

namespace testsupport {

namespace css = com::sun::star;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

using lo::ToOU;
using lo::ToQ;

Reference<css::uno::XComponentContext> Remote(const QString& pipeName) {
  const auto resolver = css::bridge::UnoUrlResolver::create(lo::LocalContext());
  return Reference<css::uno::XComponentContext>(resolver->resolve(ToOU(lo::ConnectionUrl(pipeName))), UNO_QUERY_THROW);
}

// The connection's first objects are held until the calls are over: once
// they are released, LibreOffice 25.2 may dispose the bridge while a later
// call on it is still under way ("Binary URP bridge disposed during call").
template <typename F>
void EachComponent(const QString& pipeName, F&& f) {
  const Reference<css::uno::XComponentContext> context = Remote(pipeName);
  const Reference<css::frame::XDesktop2> desktop = css::frame::Desktop::create(context);
  const Reference<css::container::XEnumerationAccess> access = desktop->getComponents();
  const auto components = access->createEnumeration();
  while (components->hasMoreElements()) f(components->nextElement());
}

// Runs f, made again on a new connection when LibreOffice 25.2 disposes
// the connection's bridge during a call anyway (now and then, as the
// connection before it on the pipe goes away): the engine is unharmed, and
// one that is gone fails every try.
template <typename F>
auto OnABridge(F&& f) -> decltype(f()) {
  for (int attempt = 1;; ++attempt) {
    try {
      return f();
    } catch (const css::lang::DisposedException&) {
      if (attempt == 3) throw;
    }
  }
}

// A failure of the engine's, as the calls below throw it.
[[noreturn]] void Failed(const char* what, const css::uno::Exception& e) {
  throw std::runtime_error(std::string(what) + ": " + ToQ(e.Message).toStdString());
}

}  // namespace

int OpenComponents(const QString& pipeName) {
  try {
    return OnABridge([&] {
      int count = 0;
      EachComponent(pipeName, [&](const css::uno::Any&) { ++count; });
      return count;
    });
  } catch (const css::uno::Exception& e) {
    Failed("the engine's pipe", e);
  }
}

std::vector<QStringList> OpenDocumentArguments(const QString& pipeName) {
  std::vector<QStringList> all;
  try {
    OnABridge([&] {
      all.clear();
      EachComponent(pipeName, [&](const css::uno::Any& element) {
        const Reference<css::frame::XModel> model(element, UNO_QUERY);
        if (!model.is()) return;
        QStringList arguments;
        for (const css::beans::PropertyValue& p : model->getArgs()) {
          QString value;
          sal_Int32 number = 0;
          rtl::OUString text;
          bool flag = false;
          if (p.Value >>= text) value = ToQ(text);
          else if (p.Value >>= flag) value = flag ? QStringLiteral("true") : QStringLiteral("false");
          else if (p.Value >>= number) value = QString::number(number);
          else value = QStringLiteral("(") + ToQ(p.Value.getValueTypeName()) + u')';
          arguments << ToQ(p.Name) + u'=' + value;
        }
        all.push_back(arguments);
      });
    });
  } catch (const css::uno::Exception& e) {
    Failed("the engine's pipe", e);
  }
  return all;
}

// One reading of a configuration value, on a connection of its own.
static QString ConfigValueOnce(const QString& pipeName, const QString& node, const QString& name) {
  const Reference<css::uno::XComponentContext> context = Remote(pipeName);  // held: see EachComponent
  const auto provider = css::configuration::theDefaultProvider::get(context);
  css::beans::NamedValue path;
  path.Name = "nodepath";
  path.Value <<= ToOU(node);
  const css::uno::Any argument(path);
  const css::uno::Sequence<css::uno::Any> arguments(&argument, 1);
  const Reference<css::container::XNameAccess> access(
      provider->createInstanceWithArguments("com.sun.star.configuration.ConfigurationAccess", arguments),
      UNO_QUERY_THROW);
  const css::uno::Any value = access->getByName(ToOU(name));
  bool flag = false;
  sal_Int32 number = 0;
  if (value >>= flag) return flag ? QStringLiteral("true") : QStringLiteral("false");
  if (value >>= number) return QString::number(number);
  return QStringLiteral("(") + ToQ(value.getValueTypeName()) + u')';
}

QString ConfigValue(const QString& pipeName, const QString& node, const QString& name) {
  try {
    return OnABridge([&] { return ConfigValueOnce(pipeName, node, name); });
  } catch (const css::uno::Exception& e) {
    Failed("the engine's configuration", e);
  }
}

}  // namespace testsupport
