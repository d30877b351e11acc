# The application's pages: each composes the components of its features.
list(APPEND APP_QML
  pages/qml/ContextBuilderPage.qml
  pages/qml/HomePage.qml
  pages/qml/HomeRoute.qml
  pages/qml/SettingsPage.qml
  pages/qml/SettingsRoute.qml
)
