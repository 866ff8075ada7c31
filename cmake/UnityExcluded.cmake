# Units compiled on their own in unity builds: each defines file-local names (constants, helpers,
# test fixtures) that another unit of its library also defines, so the two cannot share a batch.
# The comment names the clashing names.
set(ZRG_UNITY_EXCLUDED
  app/AutoUpdateOptions.cpp  # GModule
  app/DM_Languages.cpp  # GModule
  app/gui/ProgressWindow.cpp  # CentreOnScreen
  catalogue/VarFormula.cpp  # ValueKindText
  catalogue/gui/CatItemBlocks.cpp  # NewLabel
  catalogue/gui/CatItemEditors.cpp  # KDiagnosisHint
  catalogue/gui/CatItemTabEditors.cpp  # KTabIndex
  catalogue/gui/CatManager.cpp  # KWindowSettings, KButtonHeight, KComboHeight
  catalogue/gui/CatProducerForms.cpp  # KTabIndex
  catalogue/gui/CatSelectionForms.cpp  # KWindowSettings, KButtonHeight, KComboHeight
  catalogue/gui/CustomCatForm.cpp  # KWindowSettings
  controls/gui/ErrListExt.cpp  # RoundEven
  controls/gui/ErrListItemsVisibility.cpp  # Bgr
  controls/gui/IconBrowser.cpp  # KSettingsKind
  controls/gui/NumEdit.cpp  # helpers
  controls/gui/PullDownForm.cpp  # KBtnShadow
  controls/gui/PullDownSBtn.cpp  # helpers
  controls/gui/QXControls.cpp  # KFieldEmpty
  controls/gui/QXDBMemo.cpp  # IsBlank
  controls/gui/QXEdit.cpp  # IsBlank
  controls/gui/QXHintWindow.cpp  # ColorBtnShadow, ColorBtnHighlight
  controls/gui/QXShape.cpp  # RoundEven
  graph/blocks/UFRadiatorPicture.cpp  # KWhite, KBlack, KRed
  graph/document/LayerIndex.cpp  # TBox
  graph/document/VectPicture.cpp  # KInvalidCountText
  graph/geometry/PolygonSplitter.cpp  # Sign, WithinBox
  graph/module/DM_CatLabelStyles.cpp  # KTextStandardStyle, KTextStandardStyleHint
  graph/module/DM_GraphAppl.cpp  # GModule
  graph/module/ProjectDrawings.cpp  # GModule
  graph/objects/GroupObject.cpp  # KInvalidCountText
  graph/pictures/PictureObject.cpp  # WithSign
  graph/pictures/RIPImage.cpp  # TWaitCursor
  graph/pictures/SampleCrop.cpp  # Round
  graph/plotting/PictureLayOut.cpp  # RoundEven
  graph/shapes/EllipseObject.cpp  # KFar
  graph/shapes/LabelObject.cpp  # RaiseIndexOutOfRange
  graph/shapes/LineObject.cpp  # RaiseIndexOutOfRange
  graph/shapes/PolygonObject.cpp  # RaiseIndexOutOfRange
  graph/shapes/RectangleObject.cpp  # RaiseIndexOutOfRange, WithSign
  graph/shapes/TrapeziumObject.cpp  # KInvalidCountText
  graph/shapes/ZoneWithBorderArea.cpp  # KInvalidCountText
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
  project/DatClimat.cpp  # GModule
  project/DatProjectItem.cpp  # KCode1
  project/FloorItems.cpp  # KTextMessage
  project/gui/DatRoomsForm.cpp  # helpers
  records/fields/IntegerFields.cpp  # SettingsSection
  records/gui/LookUpList.cpp  # KEditEntryHintText, KEditEntryCaptionText
  results/MatSetRows.cpp  # ByOccurrence
  results/PrnZRGResults.cpp  # GModule, FieldText
  results/gui/F_ResPrnZRG.cpp  # KSection, KSplitterKey, KIdRole
  rooms/CatRadiatorFamilies.cpp  # helpers
  rooms/CatRadiatorItem.cpp  # KSearchOrderNumbers
  rooms/CatRadiatorsModule.cpp  # helpers
  rooms/CatRadiatorsSeriesItem.cpp  # Defined
  rooms/DatHeatSourcesCOCommon.cpp  # helpers
  rooms/DatRadiatorsCommon.cpp  # helpers
  rooms/DatRoomGroup.cpp  # FindValve, FindCabinet
  rooms/RoomRadiatorDesign.cpp  # ProgramChoice, Defined
  rooms/RoomReceivers.cpp  # Defined
  rooms/gui/CatRadiatorItemForms.cpp  # KTabIndex
  rooms/gui/HeatSourceItemWindows.cpp  # KSettingsSection
  tables/gui/PrintFormat.cpp  # Text, MakeButton
  tables/gui/PrintPrev.cpp  # Text
  tables/gui/SearchDialogs.cpp  # helpers
  tables/gui/TabEdit.cpp  # TwoLineFeeds
  tests/app/AutoUpdateTest.cpp  # WriteFile
  tests/app/gui/UpdateDialogsTest.cpp  # Screenshot
  tests/catalogue/CatDataModuleTest.cpp  # Product
  tests/catalogue/CatFindIndexTest.cpp  # TestCatInfo
  tests/catalogue/CatFindTest.cpp  # TestCatInfo, SymbolOf
  tests/catalogue/CatRecordsTest.cpp  # TestCatInfo
  tests/catalogue/gui/CatEditTreeFormTest.cpp  # SaveScreenshot
  tests/catalogue/gui/CatExTest.cpp  # SaveScreenshot
  tests/catalogue/gui/CatItemEditorsTest.cpp  # Product, SaveScreenshot
  tests/catalogue/gui/CatProducerFormsTest.cpp  # SaveScreenshot
  tests/catalogue/gui/TreeCatPopUpTest.cpp  # SaveScreenshot
  tests/catgen/ShippedCataloguesTest.cpp  # SourceFolder
  tests/catgen/SmallHouseTest.cpp  # SourceFolder
  tests/catgen/TemplateProjectTest.cpp  # ReadAll
  tests/controls/gui/ChoiceControlsTest.cpp  # SaveShot
  tests/controls/gui/HintWindowTest.cpp  # SaveShot
  tests/controls/gui/QXDBEditTest.cpp  # SaveShot
  tests/controls/gui/QXDBWindowTest.cpp  # SaveShot
  tests/controls/gui/SortFormatTest.cpp  # SaveShot
  tests/controls/gui/TabSetsTest.cpp  # SaveShot
  tests/controls/gui/TextEditorTest.cpp  # SaveShot, WhenShown
  tests/graph/blocks/CatBlockItemTest.cpp  # Entry
  tests/graph/document/VectPictureTest.cpp  # Stored
  tests/graph/geometry/DrawingPrimitivesTest.cpp  # KRed, Canvas
  tests/graph/objects/GroupObjectTest.cpp  # Stored
  tests/graph/pictures/PictureObjectTest.cpp  # Plan
  tests/graph/shapes/EllipseObjectTest.cpp  # KRed
  tests/graph/shapes/OrdinateObjectTest.cpp  # TPointSeparator
  tests/lib/text/TextMarkupTest.cpp  # U
  tests/pipes/PumpSelectionTest.cpp  # Head
  tests/results/MatSetRowsTest.cpp  # Stored, ReadBack
  tests/results/MaterialsPrintoutTest.cpp  # HaveTools
  tests/results/PrnMaterialsTest.cpp  # Cell
  tests/results/PrnZRGResultsTest.cpp  # HaveTools
  tests/rooms/RoomRadiatorTableTest.cpp  # KCooling
  tests/rooms/gui/CatRadiatorItemFormsTest.cpp  # SaveShot
  tests/rooms/gui/DatRoomItemFormTest.cpp  # Screenshot
  tests/rooms/gui/HeatSourceWindowsTest.cpp  # SaveShot
  tests/tables/TabDataTest.cpp  # S
  tests/tables/TabViewFormatTest.cpp  # S
  tests/tables/gui/DBTabDataTest.cpp  # S
  tests/tables/gui/TabCommandsTest.cpp  # S
  tests/tables/gui/TabFormatDialogsTest.cpp  # SaveShot
  tests/tables/gui/TabWindowTest.cpp  # S
  tests/underfloor/AutomationSelectionTest.cpp  # BarSize
  tests/underfloor/DatUFRadiatorTest.cpp  # U
  tests/underfloor/UFCoilSelectionTest.cpp  # U
  tests/underfloor/UFConstructionCalcTest.cpp  # U, Undef
  tests/underfloor/UFConstructionCatalogueTest.cpp  # Undef
  tests/underfloor/UFConstructionTest.cpp  # U
  tests/underfloor/UFConstructionTrialTest.cpp  # Undef
  tests/underfloor/UFFollowerElementsTest.cpp  # Taken
  tests/underfloor/UFPipeElementsTest.cpp  # Taken, TRange, EveryKind
  tests/underfloor/UFRadTsOptymalizatorTest.cpp  # U
  tests/underfloor/gui/CatUFRadiatorCalcPageTest.cpp  # Screenshot
  tests/underfloor/gui/CatUFSystemElementItemFormsTest.cpp  # Screenshot
  tests/underfloor/gui/DatUFRadSelecionFormTest.cpp  # Screenshot
  tests/underfloor/gui/NewCatUFSystemElementItemFormTest.cpp  # Screenshot
  tests/valves/CatDztFMItemTest.cpp  # Undef
  tests/valves/CatDztSeriesItemTest.cpp  # Bytes
  tests/valves/CatFittGroupsTest.cpp  # KUnknownMember, Bytes
  tests/valves/CatFittItemsTest.cpp  # Bytes
  tests/valves/CatFittModuleTest.cpp  # Fitting
  tests/valves/DatDztTest.cpp  # Bytes
  tests/valves/DztRowsTest.cpp  # Stored
  tests/valves/PipeRunFittingsTest.cpp  # DW, AG, IG
  underfloor/CatAutomationSystemsItem.cpp  # KInvalidCountText
  underfloor/CatPlastyfikatorItem.cpp  # Def
  underfloor/CatSzafkaDoRozdzielaczyItem.cpp  # Def
  underfloor/CatUFBoardElementItems.cpp  # KDnzTolerance, Def, Positive
  underfloor/CatUFFixingElementItems.cpp  # KNoSpacingStepWarning, KDnzTolerance, KSpacingTolerance
  underfloor/CatUFFollowerElementItems.cpp  # OrZero
  underfloor/CatUFLayerElementItems.cpp  # Def
  underfloor/CatUFMeshElementItems.cpp  # Or
  underfloor/CatUFPipeElementItems.cpp  # KDnzTolerance
  underfloor/CatUFPipeGuideElementItems.cpp  # Def
  underfloor/CatUFPlateItem.cpp  # KInvalidCountText
  underfloor/CatUFRadiatorItem.cpp  # KSpacingTolerance
  underfloor/CatUFRoomElementItems.cpp  # Or
  underfloor/CatUFSystemItem.cpp  # KInvalidCountText
  underfloor/DMCatAutomationSystemsElements.cpp  # helpers
  underfloor/DMCatBCMat.cpp  # helpers
  underfloor/DMCatBCMatLam.cpp  # helpers
  underfloor/DMCatBCMatR.cpp  # KTolerance
  underfloor/DMCatUFPlates.cpp  # helpers
  underfloor/DMCatUFRadiators.cpp  # helpers
  underfloor/DMCatUFSystemElements.cpp  # helpers
  underfloor/DMCatUFSystems.cpp  # helpers
  underfloor/DMUFRadTsOpt.cpp  # TKind
  underfloor/DatUFRadiator.cpp  # Def
  underfloor/DatUFRadiators.cpp  # Def
  underfloor/DatUFRadiatorsCommon.cpp  # Defined
  underfloor/EN1264TypeB.cpp  # Tiny, ElevenTenthsOverPi, CoverFactorNumerator
  underfloor/EN1264TypesDG.cpp  # Tiny, CoverFactorNumerator
  underfloor/ElementMatItems.cpp  # Def, DefI
  underfloor/ElementMatSetResults.cpp  # Def
  underfloor/UFCoilSelection.cpp  # Def
  underfloor/UFConstructionCalc.cpp  # Def
  underfloor/UFConstructionTrial.cpp  # Def
  underfloor/UFRadTsOptymalizator.cpp  # Def
  underfloor/gui/CatUFRadiatorItemForm.cpp  # KTabIndex
  underfloor/gui/NewCatUFSystemElementItemForm.cpp  # KIndex
  valves/CatDzt1PipeKvItem.cpp  # KOldDnRowSize16, Def
  valves/CatDztDnItemsItem.cpp  # ReadOrderNumber16, WriteOrderNumber16
  valves/CatDztFMItem.cpp  # KOldDnRowSize16, WriteOrderNumber16, ReadOrderNumber16
  valves/CatDztOrificeItem.cpp  # KNoThrottleKv, Def
  valves/CatDztRKvItem.cpp  # KLitresPerMinuteText, Def, KvDrop
  valves/CatDztRQItem.cpp  # KLitresPerMinuteText, KOldDnRowSize16
  valves/CatDztTVCyrKvItem.cpp  # Def, KvDrop
  valves/CatFittGroups.cpp  # KMsgUnknownMember
  valves/CatFittItemRecords.cpp  # Computed
  valves/CatFittItems.cpp  # AnyOr
  valves/CatFittModule.cpp  # helpers
  valves/CatPumpModulesModule.cpp  # helpers
  valves/CustomDatDztItem.cpp  # KvDrop
  valves/DatDZTCommon.cpp  # helpers
  valves/DatDztOnPipe.cpp  # AlwaysHasElement
  valves/DztRows.cpp  # KInvalidCountText, KOrderNumberBytes16, Def
  valves/JointFittings.cpp  # KNo
  valves/PipeRunDrawing.cpp  # helpers
  valves/ValveDrawingServices.cpp  # helpers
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
