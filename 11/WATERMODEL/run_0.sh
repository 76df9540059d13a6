#!/bin/sh
'/tmp/soramdesk_tests-iNZEeF/models/WATERMODEL/WaterModelSoram' 'input.xml'
