# Writes the source revision into the shipped build settings, so the version line names what was built.
# Run as: cmake -DFILE=BuildSettings.json -DCHANGESET=abc123 -P StampChangeSet.cmake
file(READ ${FILE} text)
string(REGEX REPLACE "\"changeSet\": *\"[^\"]*\"" "\"changeSet\": \"${CHANGESET}\"" text "${text}")
file(WRITE ${FILE} "${text}")
