#pragma once
// This side of the UNO bridge: the process's own UNO runtime, and texts and
// values as UNO takes them.

#include <QString>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/uno/Any.hxx>
#include <com/sun/star/uno/Reference.hxx>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <rtl/ustring.hxx>

namespace lo {

namespace css = com::sun::star;

// A half of a surrogate pair on its own becomes U+FFFD: the bridge can't
// carry one (the engine's side of the connection breaks on it).
QString WholePairs(const QString& text);

// Texts both ways; on the way to the engine with WholePairs.
rtl::OUString ToOU(const QString& text);
QString ToQ(const rtl::OUString& text);

css::beans::PropertyValue Property(const char* name, const css::uno::Any& value);

// A local path as the URL the engine takes, '#', '%', '?' and spaces
// percent-encoded.
QString FileUrl(const QString& path);

// This side's own UNO runtime, made at the first call for the life of the
// process and never torn down (its end at exit would race the bridges'
// threads).
css::uno::Reference<css::uno::XComponentContext> LocalContext();

}  // namespace lo
