# Units compiled on their own in unity builds: each defines file-local names (constants, helpers,
# test fixtures) that another unit of its library also defines, so the two cannot share a batch.
# The comment names the clashing names.
set(ZRG_UNITY_EXCLUDED
  app/AutoUpdateOptions.cpp  # GModule
  app/DM_Languages.cpp  # GModule
  app/gui/ProgressWindow.cpp  # CentreOnScreen
  catalogue/catalogues/CatCollection.cpp  # TextLoadingFailed, TextInvalidCount
  catalogue/gui/CatItemBlocks.cpp  # NewLabel
  catalogue/gui/CatItemEditors.cpp  # KDiagnosisHint
  catalogue/gui/CatItemTabEditors.cpp  # KTabIndex
  catalogue/gui/CatManager.cpp  # KWindowSettings, KButtonHeight, KComboHeight
  catalogue/gui/CatProducerForms.cpp  # KTabIndex
  catalogue/gui/CatSelectionForms.cpp  # KWindowSettings, KButtonHeight, KComboHeight
  catalogue/gui/CustomCatForm.cpp  # KWindowSettings
  catalogue/variables/VarFormula.cpp  # ValueKindText
  controls/gui/databound/QXDBMemo.cpp  # IsBlank
  controls/gui/diagnostics/ErrList.cpp  # RoundEven
  controls/gui/diagnostics/ErrListExt.cpp  # RoundEven
  controls/gui/diagnostics/ErrListItemsVisibility.cpp  # Bgr
  controls/gui/dialogs/SelectIcon.cpp  # KSettingsKind
  controls/gui/edits/NumEdit.cpp  # helpers
  controls/gui/edits/QXControls.cpp  # KFieldEmpty
  controls/gui/edits/QXEdit.cpp  # IsBlank
  controls/gui/files/IconBrowser.cpp  # KSettingsKind
  controls/gui/hints/QXHintWindow.cpp  # ColorBtnShadow, ColorBtnHighlight
  controls/gui/hints/QXShape.cpp  # RoundEven
  controls/gui/pulldowns/PullDownForm.cpp  # KBtnShadow
  controls/gui/pulldowns/PullDownSBtn.cpp  # helpers
  graph/module/DM_CatLabelStyles.cpp  # KTextStandardStyle, KTextStandardStyleHint
  graph/module/DM_GraphAppl.cpp  # GModule
  graph/shapes/LineObject.cpp  # RaiseIndexOutOfRange
  graph/pictures/PictureObject.cpp  # WithSign
  graph/shapes/PolygonObject.cpp  # RaiseIndexOutOfRange
  graph/pictures/RIPImage.cpp  # TWaitCursor
  graph/shapes/RectangleObject.cpp  # RaiseIndexOutOfRange, WithSign
  graph/document/VectPicture.cpp  # KInvalidCountText
  graph/shapes/ZoneWithBorderArea.cpp  # KInvalidCountText
  graph/blocks/UFRadiatorPicture.cpp  # KWhite, KBlack, KRed
  graph/document/LayerIndex.cpp  # TBox
  graph/geometry/PolygonSplitter.cpp  # Sign, WithinBox
  graph/module/ProjectDrawings.cpp  # GModule
  graph/objects/GroupObject.cpp  # KInvalidCountText
  graph/pictures/SampleCrop.cpp  # Round
  graph/plotting/PictureLayOut.cpp  # RoundEven
  graph/shapes/EllipseObject.cpp  # KFar
  graph/shapes/LabelObject.cpp  # RaiseIndexOutOfRange
  graph/shapes/TrapeziumObject.cpp  # KInvalidCountText
  graph/gui/DrawWnd.cpp  # ColorOf
  graph/gui/DrawingModuleDialogsGui.cpp  # ColorOf
  graph/gui/GlueResult.cpp  # Text
  graph/gui/GraphPicturesGluer.cpp  # Text, Named
  graph/gui/LayerForm.cpp  # helpers
  graph/gui/LayersForm.cpp  # KHelpContext, Text, ColorOf
  graph/gui/PictureProp.cpp  # Text, Named
  graph/gui/PlotDialogs.cpp  # helpers
  graph/gui/PlotPrev.cpp  # Text
  lib/collections/SortedCollection.cpp  # KInvalidCountText
  lib/numbers/FormulaEvaluator.cpp  # IsDigit
  lib/streams/ObjectStream.cpp  # KUndefinedInteger
  lib/system/SystemHelpers.cpp  # KFuchsia
  lib/text/NumberedTexts.cpp  # helpers
  lib/text/TextHelpers.cpp  # IsBlank
  pipes/CatInsulationsModule.cpp  # Def
  pipes/CatPipeItem.cpp  # KInvalidCountText
  pipes/CatPipesModule.cpp  # helpers
  pipes/CatPumpsModule.cpp  # helpers
  pipes/CatWaterSourcesModule.cpp  # helpers
  pipes/DatPipeType.cpp  # KInvalidCountText, Def
  pipes/DnPullDownLists.cpp  # IsCopperCode
  pipes/PipeDnItem.cpp  # Def
  pipes/PumpSelectionSettings.cpp  # helpers
  project/building/FloorItems.cpp  # KTextMessage
  project/climate/CatStMeteoNewItem.cpp  # KTextMessage
  project/climate/DatClimat.cpp  # GModule
  project/climate/StationMap.cpp  # RoundEven
  project/gui/DatRoomsForm.cpp  # helpers
  project/items/DatProjectItem.cpp  # KCode1
  records/fields/IntegerFields.cpp  # SettingsSection
  records/gui/LookUpList.cpp  # KEditEntryHintText, KEditEntryCaptionText
  results/MatSetRows.cpp  # ByOccurrence
  results/PrnZRGResults.cpp  # GModule, FieldText
  results/gui/F_ResPrnZRG.cpp  # KSection, KSplitterKey, KIdRole
  rooms/families/CatRadiatorFamilies.cpp  # helpers
  rooms/groups/DatRoomGroup.cpp  # FindValve, FindCabinet
  rooms/gui/CatRadiatorItemForms.cpp  # KTabIndex
  rooms/gui/HeatSourceItemWindows.cpp  # KSettingsSection
  rooms/heatsources/DatHeatSourcesCOCommon.cpp  # helpers
  rooms/radiators/CatRadiatorItem.cpp  # KSearchOrderNumbers
  rooms/radiators/CatRadiatorsModule.cpp  # helpers
  rooms/radiators/CatRadiatorsSeriesItem.cpp  # Defined
  rooms/radiators/DatRadiatorsCommon.cpp  # helpers
  rooms/room/RoomCoilDesign.cpp  # Defined
  rooms/room/RoomRadiatorDesign.cpp  # ProgramChoice, Defined
  rooms/room/RoomReceivers.cpp  # Defined
  tables/gui/PrintFormat.cpp  # Text, MakeButton
  tables/gui/PrintPrev.cpp  # Text
  tables/gui/SearchDialogs.cpp  # helpers
  tables/gui/TabEdit.cpp  # TwoLineFeeds
  tests/app/AutoUpdateTest.cpp  # WriteFile
  tests/app/gui/UpdateDialogsTest.cpp  # Screenshot
  tests/catalogue/catalogues/CatFindIndexTest.cpp  # TestCatInfo
  tests/catalogue/catalogues/CatFindTest.cpp  # TestCatInfo, SymbolOf
  tests/catalogue/documents/CatDocModuleTest.cpp  # NewDoc
  tests/catalogue/documents/DocTreeTest.cpp  # NewDoc
  tests/catalogue/gui/CatEditTreeFormTest.cpp  # SaveScreenshot
  tests/catalogue/gui/CatExTest.cpp  # SaveScreenshot
  tests/catalogue/gui/CatItemEditorsTest.cpp  # Product, SaveScreenshot
  tests/catalogue/gui/CatProducerFormsTest.cpp  # SaveScreenshot
  tests/catalogue/gui/TreeCatPopUpTest.cpp  # SaveScreenshot
  tests/catalogue/items/CatRecordsTest.cpp  # TestCatInfo
  tests/catalogue/modules/CatDataModuleTest.cpp  # Product
  tests/catgen/ShippedCataloguesTest.cpp  # SourceFolder
  tests/catgen/SmallHouseTest.cpp  # SourceFolder
  tests/catgen/TemplateProjectTest.cpp  # ReadAll
  tests/controls/gui/databound/QXDBEditTest.cpp  # SaveShot
  tests/controls/gui/databound/QXDBWindowTest.cpp  # SaveShot
  tests/controls/gui/dialogs/TextEditorTest.cpp  # SaveShot, WhenShown
  tests/controls/gui/edits/ChoiceControlsTest.cpp  # SaveShot
  tests/controls/gui/edits/QXEditTest.cpp  # SaveShot
  tests/controls/gui/hints/HintWindowTest.cpp  # SaveShot
  tests/controls/gui/lists/SortFormatTest.cpp  # SaveShot
  tests/controls/gui/tabs/TabSetsTest.cpp  # SaveShot
  tests/graph/blocks/CatBlockItemTest.cpp  # Entry
  tests/graph/geometry/DrawingPrimitivesTest.cpp  # KRed, Canvas
  tests/graph/shapes/EllipseObjectTest.cpp  # KRed
  tests/graph/module/PictureObjectTest.cpp  # Plan
  tests/graph/shapes/VectPictureTest.cpp  # Stored
  tests/graph/document/GroupObjectTest.cpp  # Stored
  tests/graph/shapes/OrdinateObjectTest.cpp  # TPointSeparator
  tests/graph/shapes/ShapeHintsTest.cpp  # TPointSeparator
  tests/lib/text/TextMarkupTest.cpp  # U
  tests/pipes/PumpSelectionTest.cpp  # Head
  tests/results/PrnMaterialsTest.cpp  # Cell
  tests/results/PrnZRGResultsTest.cpp  # HaveTools
  tests/rooms/gui/CatRadiatorItemFormsTest.cpp  # SaveShot
  tests/rooms/gui/DatRoomItemFormTest.cpp  # Screenshot
  tests/rooms/gui/HeatSourceWindowsTest.cpp  # SaveShot
  tests/rooms/room/RoomRadiatorTableTest.cpp  # KCooling
  tests/tables/TabDataTest.cpp  # S
  tests/tables/TabViewFormatTest.cpp  # S
  tests/tables/gui/DBTabDataTest.cpp  # S
  tests/tables/gui/TabCommandsTest.cpp  # S
  tests/tables/gui/TabFormatDialogsTest.cpp  # SaveShot
  tests/tables/gui/TabWindowTest.cpp  # S
  tests/underfloor/automation/AutomationSelectionTest.cpp  # BarSize
  tests/underfloor/coils/DatUFRadiatorTest.cpp  # U
  tests/underfloor/coils/UFCoilSelectionTest.cpp  # U
  tests/underfloor/coils/UFRadTsOptymalizatorTest.cpp  # U
  tests/underfloor/constructions/UFConstructionCalcTest.cpp  # U, Undef
  tests/underfloor/constructions/UFConstructionCatalogueTest.cpp  # Undef
  tests/underfloor/constructions/UFConstructionTest.cpp  # U
  tests/underfloor/constructions/UFConstructionTrialTest.cpp  # Undef
  tests/underfloor/elements/UFFollowerElementsTest.cpp  # Taken
  tests/underfloor/elements/UFPipeElementsTest.cpp  # Taken, TRange, EveryKind
  tests/underfloor/gui/CatUFRadiatorCalcPageTest.cpp  # Screenshot
  tests/underfloor/gui/CatUFSystemElementItemFormsTest.cpp  # Screenshot
  tests/underfloor/gui/DatUFRadSelecionFormTest.cpp  # Screenshot
  tests/underfloor/gui/NewCatUFSystemElementItemFormTest.cpp  # Screenshot
  tests/valves/fittings/CatFittGroupsTest.cpp  # KUnknownMember
  tests/valves/items/DztRowsTest.cpp  # Stored
  tests/valves/kinds/CatDztFMItemTest.cpp  # Undef
  tests/valves/modules/CatFittModuleTest.cpp  # Fitting
  tests/valves/placed/DatDztTest.cpp  # Bytes
  tests/valves/runs/PipeRunFittingsTest.cpp  # DW, AG, IG
  tests/underfloor/systems/UFSystemCataloguesTest.cpp  # U
  underfloor/automation/CatAutomationSystemsItem.cpp  # KInvalidCountText
  underfloor/elements/CatPlastyfikatorItem.cpp  # Def
  underfloor/elements/CatSzafkaDoRozdzielaczyItem.cpp  # Def
  underfloor/elements/CatUFBoardElementItems.cpp  # KDnzTolerance, Def, Positive
  underfloor/elements/CatUFFixingElementItems.cpp  # KNoSpacingStepWarning, KDnzTolerance, KSpacingTolerance
  underfloor/elements/CatUFFollowerElementItems.cpp  # OrZero
  underfloor/elements/CatUFLayerElementItems.cpp  # Def
  underfloor/elements/CatUFMeshElementItems.cpp  # Or
  underfloor/elements/CatUFPipeElementItems.cpp  # KDnzTolerance
  underfloor/elements/CatUFPipeGuideElementItems.cpp  # Def
  underfloor/constructions/CatUFPlateItem.cpp  # KInvalidCountText
  underfloor/constructions/CatUFRadiatorItem.cpp  # KSpacingTolerance
  underfloor/elements/CatUFRoomElementItems.cpp  # Or
  underfloor/systems/CatUFSystemItem.cpp  # KInvalidCountText
  underfloor/automation/DMCatAutomationSystemsElements.cpp  # helpers
  underfloor/materials/DMCatBCMat.cpp  # helpers
  underfloor/materials/DMCatBCMatLam.cpp  # helpers
  underfloor/materials/DMCatBCMatR.cpp  # KTolerance
  underfloor/constructions/DMCatUFPlates.cpp  # helpers
  underfloor/constructions/DMCatUFRadiators.cpp  # helpers
  underfloor/elements/DMCatUFSystemElements.cpp  # helpers
  underfloor/systems/DMCatUFSystems.cpp  # helpers
  underfloor/coils/DMUFRadTsOpt.cpp  # TKind
  underfloor/coils/DatUFRadiator.cpp  # Def
  underfloor/coils/DatUFRadiators.cpp  # Def
  underfloor/coils/DatUFRadiatorsCommon.cpp  # Defined
  underfloor/en1264/EN1264TypeB.cpp  # Tiny, ElevenTenthsOverPi, CoverFactorNumerator
  underfloor/en1264/EN1264TypesDG.cpp  # Tiny, CoverFactorNumerator
  underfloor/elements/ElementMatItems.cpp  # Def, DefI
  underfloor/elements/ElementMatSetResults.cpp  # Def
  underfloor/coils/UFCoilSelection.cpp  # Def
  underfloor/constructions/UFConstructionCalc.cpp  # Def
  underfloor/constructions/UFConstructionTrial.cpp  # Def
  underfloor/coils/UFRadTsOptymalizator.cpp  # Def
  underfloor/gui/CatUFRadiatorItemForm.cpp  # KTabIndex
  underfloor/gui/NewCatUFSystemElementItemForm.cpp  # KIndex
  underfloor/systems/DatUFRadSystem.cpp  # Def
  valves/fittings/CatFittGroups.cpp  # KMsgUnknownMember
  valves/fittings/CatFittItems.cpp  # AnyOr
  valves/fittings/JointFittings.cpp  # KNo
  valves/kinds/CatDzt1PipeKvItem.cpp  # KOldDnRowSize16, Def
  valves/kinds/CatDztDnItemsItem.cpp  # ReadOrderNumber16, WriteOrderNumber16
  valves/kinds/CatDztFMItem.cpp  # KOldDnRowSize16, WriteOrderNumber16, ReadOrderNumber16
  valves/kinds/CatDztOrificeItem.cpp  # KNoThrottleKv, Def
  valves/kinds/CatDztRKvItem.cpp  # KLitresPerMinuteText, Def, KvDrop
  valves/kinds/CatDztRQItem.cpp  # KLitresPerMinuteText, KOldDnRowSize16
  valves/kinds/CatDztTVCyrKvItem.cpp  # Def, KvDrop
  valves/kinds/DpContrCurves.cpp  # Def
  valves/modules/CatFittItemRecords.cpp  # Computed
  valves/modules/CatFittModule.cpp  # helpers
  valves/modules/CatPumpModulesModule.cpp  # helpers
  valves/placed/CustomDatDztItem.cpp  # KvDrop
  valves/placed/DatDZTCommon.cpp  # helpers
  valves/placed/DatDztOnPipe.cpp  # AlwaysHasElement
  valves/items/DztRows.cpp  # KInvalidCountText, KOrderNumberBytes16, Def
  valves/runs/PipeRunDrawing.cpp  # helpers
  valves/modules/ValveDrawingServices.cpp  # helpers
  underfloor/systems/UFSystemCatalogueSeam.cpp  # GCatalogue
  valves/gui/CatDztSeriesItemForm.cpp  # KPictureHintText, KTabs
  valves/gui/CatFittGroupForms.cpp  # KPictureHintText
  valves/gui/CatFittItemForm.cpp  # KSetItemsText, KTabs
)
list(TRANSFORM ZRG_UNITY_EXCLUDED PREPEND ${CMAKE_SOURCE_DIR}/)
# Source properties belong to a folder: set them in every folder that makes targets.
set(folders ${CMAKE_SOURCE_DIR})
foreach(folder IN ITEMS tests bench fuzz tools/catgen)
  get_directory_property(known DIRECTORY ${CMAKE_SOURCE_DIR} SUBDIRECTORIES)
  if(${CMAKE_SOURCE_DIR}/${folder} IN_LIST known)
    list(APPEND folders ${CMAKE_SOURCE_DIR}/${folder})
  endif()
endforeach()
set_source_files_properties(${ZRG_UNITY_EXCLUDED} DIRECTORY ${folders} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
