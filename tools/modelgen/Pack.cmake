# Included by Assets/CMakeLists.txt: runs the model generator at build time
# and packs its output as ":/Assets/Images/Map/<name>.glb" and "_0/_1/_2.jpg".
add_subdirectory(${PROJECT_SOURCE_DIR}/tools/modelgen ${PROJECT_BINARY_DIR}/tools/modelgen)

set(models_root ${CMAKE_CURRENT_BINARY_DIR}/generated_models)
set(models_dir ${models_root}/Images/Map)
set(model_files)
foreach(base My_Village Enemy_Village Rebel Camp Army Merchant)
  list(APPEND model_files ${models_dir}/${base}.glb ${models_dir}/${base}_0.jpg
       ${models_dir}/${base}_1.jpg ${models_dir}/${base}_2.jpg)
endforeach()
add_custom_command(
  OUTPUT ${model_files}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:kohandezh_modelgen> ${models_dir}
  DEPENDS kohandezh_modelgen
  COMMENT "Generating the 3D map's entity models"
  VERBATIM)
qt_add_resources(kohandezh_assets "entity_models"
  PREFIX "/Assets"
  BASE ${models_root}
  BIG_RESOURCES
  FILES ${model_files})
