#pragma once
// Deleting all local data as the application does it: the store cleared,
// the features' loaded state let go of, the native router emptied. Each step
// reaches the objects of the moment it runs.

#include <memory>

#include "features/settings/local_data_deletion.hpp"

class AppObjects;

std::shared_ptr<LocalDataDeletion> makeLocalDataDeletion(AppObjects& objects);
